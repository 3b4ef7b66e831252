/*
 * Finds an installed font for a character by walking a list that fontconfig has sorted, and opens
 * a font file only when its character set claims the character. Starting the libraries, sorting
 * and opening a font are each tried once, and a failure is remembered instead of repeated.
 * FallbackFonts borrows FontLibraries, which must outlive it, and owns the fonts it returns, so
 * those pointers last as long as it does.
 */
#include "gdi/fallback_fonts.h"

#include <cstdio>

namespace platform::gdi {

namespace {

// The family the built-in face was drawn from; fontconfig's aliases put its look-alikes first.
constexpr char kFaceFamily[] = "Helvetica";

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

PatternPtr face_pattern(FcConfig* config, int pixel_size, bool bold) {
  PatternPtr pattern(FcPatternCreate());
  if (!pattern) {
    return nullptr;
  }
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(kFaceFamily));
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, pixel_size);
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
  // The configuration's rules run first, then the defaults fill what is still unset; fontconfig
  // expects both before a pattern is sorted.
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  return pattern;
}

bool is_scalable(FcPattern* font) {
  FcBool scalable = FcFalse;
  // A font that does not state the property counts as not scalable.
  return FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable;
}

}  // namespace

FontLibraries::~FontLibraries() {
  if (freetype_ != nullptr) {
    FT_Done_FreeType(freetype_);
  }
  if (config_ != nullptr) {
    FcConfigDestroy(config_);
  }
}

void FontLibraries::start() {
  started_ = true;
  // FcConfigCreate makes an empty configuration, so with a source other than `system` no installed
  // font is found.
  config_ = source_ == FontSource::system ? FcInitLoadConfigAndFonts() : FcConfigCreate();
  if (FT_Init_FreeType(&freetype_) != 0) {
    freetype_ = nullptr;
  }
}

FcConfig* FontLibraries::config() {
  if (!started_) {
    start();
  }
  return config_;
}

FT_Library FontLibraries::freetype() {
  if (!started_) {
    start();
  }
  return freetype_;
}

const HarfBuzzLibrary* FontLibraries::harfbuzz() {
  if (!harfbuzz_tried_) {
    // Set before loading, so a failure is reported once and not for each font opened.
    harfbuzz_tried_ = true;
    std::string error;
    harfbuzz_ = HarfBuzzLibrary::load(&error);
    if (!harfbuzz_)
      std::fprintf(stderr, "riveroduzu: text is not shaped: %s\n", error.c_str());
  }
  return harfbuzz_.get();
}

FallbackFonts::FallbackFonts(FontLibraries& libraries, int pixel_size, bool bold)
    : libraries_(libraries), pixel_size_(pixel_size), bold_(bold) {}

FallbackFonts::~FallbackFonts() {
  for (Candidate& c : candidates_) {
    c.font.reset();
    // Gives back the reference that FcCharSetCopy took.
    FcCharSetDestroy(c.charset);
  }
}

void FallbackFonts::sort_installed_fonts() {
  // Set before the early returns: if one is taken, the list stays empty and later characters get
  // null without another attempt.
  sorted_ = true;
  FcConfig* config = libraries_.config();
  if (config == nullptr || libraries_.freetype() == nullptr) {
    return;
  }
  const PatternPtr pattern = face_pattern(config, pixel_size_, bold_);
  if (!pattern) {
    return;
  }
  FcResult result = FcResultNoMatch;
  // FcFalse keeps fonts that add no new characters, which leaves a substitute when an earlier font
  // cannot be opened.
  const FontSetPtr sorted(FcFontSort(config, pattern.get(), FcFalse, nullptr, &result));
  if (!sorted) {
    return;
  }
  for (int i = 0; i < sorted->nfont; ++i) {
    FcPattern* font = sorted->fonts[i];
    FcChar8* file = nullptr;
    FcCharSet* charset = nullptr;
    if (!is_scalable(font) || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch ||
        FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) {
      continue;
    }
    Candidate c;
    c.file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(font, FC_INDEX, 0, &c.index);
    // The character set and file name belong to the sorted set, which is freed on return, so one
    // gets its own reference and the other is copied into a string.
    c.charset = FcCharSetCopy(charset);
    candidates_.push_back(std::move(c));
  }
}

const OutlineFont* FallbackFonts::open(Candidate& candidate) {
  if (!candidate.font && !candidate.unusable) {
    candidate.font = OutlineFont::open(libraries_.freetype(), libraries_.harfbuzz(), candidate.file,
                                       candidate.index, pixel_size_);
    candidate.unusable = !candidate.font;
  }
  return candidate.font.get();
}

const OutlineFont* FallbackFonts::font_for(char32_t code) {
  if (const auto it = chosen_.find(code); it != chosen_.end()) {
    return it->second;
  }
  if (!sorted_) {
    sort_installed_fonts();
  }
  const OutlineFont* found = nullptr;
  for (Candidate& c : candidates_) {
    // The cheap test comes first; has_char then confirms the character in the opened font.
    if (FcCharSetHasChar(c.charset, code) && open(c) != nullptr && c.font->has_char(code)) {
      found = c.font.get();
      break;
    }
  }
  // Null is stored too, so a character that no font has costs only one walk.
  chosen_.emplace(code, found);
  return found;
}

}  // namespace platform::gdi
