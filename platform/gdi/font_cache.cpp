#include "gdi/font_cache.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "gdi/text_freetype.h"

namespace platform::gdi {

namespace {

// The classic desktop's dialog and system faces are sans-serif bitmap fonts; any installed
// sans-serif stands in for them.
std::string fontconfig_family(std::string_view family) {
  std::string lower(family);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  constexpr std::string_view kSansSerifAliases[] = {"ms sans serif", "ms shell dlg", "helv",
                                                    "system", ""};
  for (std::string_view alias : kSansSerifAliases) {
    if (lower == alias) {
      return "sans-serif";
    }
  }
  return std::string(family);
}

struct FontFile {
  std::string path;
  int index = 0;
};

}  // namespace

struct FontCache::Engine {
  FcConfig* config = nullptr;
  FT_Library library = nullptr;

  explicit Engine(FontSource source) {
    config = source == FontSource::system ? FcInitLoadConfigAndFonts() : FcConfigCreate();
    if (FT_Init_FreeType(&library) != 0) {
      library = nullptr;
    }
  }
  ~Engine() {
    if (library != nullptr) {
      FT_Done_FreeType(library);
    }
    if (config != nullptr) {
      FcConfigDestroy(config);
    }
  }
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  std::optional<FontFile> match(const std::string& family, int pixel_size, bool bold) const {
    if (config == nullptr) {
      return std::nullopt;
    }
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) {
      return std::nullopt;
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixel_size);
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (found == nullptr) {
      return std::nullopt;
    }
    std::optional<FontFile> file;
    FcChar8* path = nullptr;
    if (result == FcResultMatch && FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch &&
        path != nullptr) {
      int index = 0;
      FcPatternGetInteger(found, FC_INDEX, 0, &index);
      file = FontFile{reinterpret_cast<const char*>(path), index};
    }
    FcPatternDestroy(found);
    return file;
  }
};

FontCache::FontCache(FontSource source) : source_(source) {}

FontCache::~FontCache() {
  fonts_.clear();  // faces before the library that made them
  engine_.reset();
}

int FontCache::pixel_size(int point_size) {
  const int points = std::clamp(point_size, 1, 200);
  return (points * 96 + 36) / 72;
}

const Font& FontCache::font_for(std::string_view family, int point_size, bool bold) {
  const std::string name = fontconfig_family(family);
  const int pixels = pixel_size(point_size);
  const auto key = std::make_tuple(name, pixels, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) {
    return *it->second;
  }
  if (!engine_) {
    engine_ = std::make_unique<Engine>(source_);
  }
  std::unique_ptr<Font> font;
  if (engine_->library != nullptr) {
    if (auto file = engine_->match(name, pixels, bold)) {
      font = FreeTypeFont::open(engine_->library, file->path, file->index, pixels);
    }
  }
  if (!font) {
    font = make_builtin_font();
  }
  return *fonts_.emplace(key, std::move(font)).first->second;
}

}  // namespace platform::gdi
