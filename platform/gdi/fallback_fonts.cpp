/*
 * Answers which installed font can draw a character, doing the costly work in steps that each
 * happen once. FallbackFonts looks in its table of earlier answers, then sorts the installed fonts
 * if it has not yet, then goes down the sorted candidates and opens one only when its character
 * set lists the character. The library handles belong to FontLibraries, which a FallbackFonts
 * holds by reference and still uses in its destructor, so the FontLibraries must outlive it.
 */
#include "gdi/fallback_fonts.h"

#include <cstdio>

namespace platform::gdi {

namespace {

// The family the built-in face was drawn from; fontconfig's aliases put its look-alikes first.
constexpr char kFaceFamily[] = "Helvetica";

// fontconfig's functions are reached through pointers in the loaded library, so the deleter
// carries that library, which has to outlive the pattern.
struct PatternDeleter {
  const FontconfigLibrary* fc;
  void operator()(FcPattern* p) const { fc->pattern_destroy(p); }
};
struct FontSetDeleter {
  const FontconfigLibrary* fc;
  void operator()(FcFontSet* s) const { fc->font_set_destroy(s); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

PatternPtr face_pattern(const FontconfigLibrary& fc, FcConfig* config, int pixel_size, bool bold) {
  PatternPtr pattern(fc.pattern_create(), PatternDeleter{&fc});
  if (!pattern) {
    return pattern;
  }
  // Families added earlier rank higher, so the generic sans-serif stands behind the face's own
  // family.
  fc.pattern_add_string(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(kFaceFamily));
  fc.pattern_add_string(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  fc.pattern_add_double(pattern.get(), FC_PIXEL_SIZE, pixel_size);
  fc.pattern_add_integer(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  fc.pattern_add_integer(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
  // fontconfig expects both substitutions, the configuration's rules first and then the defaults,
  // before a pattern is used for sorting.
  fc.config_substitute(config, pattern.get(), FcMatchPattern);
  fc.default_substitute(pattern.get());
  return pattern;
}

bool is_scalable(const FontconfigLibrary& fc, FcPattern* font) {
  FcBool scalable = FcFalse;
  // A font that does not state the property counts as not scalable.
  return fc.pattern_get_bool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable;
}

// A text library, loaded on its first use; what the shell does without it is said once.
template <class Library>
const Library* loaded_once(bool& tried, std::unique_ptr<Library>& library, const char* without) {
  if (!tried) {
    // Set before loading, so a failure is remembered too: later calls return null without another
    // attempt or message.
    tried = true;
    std::string error;
    library = Library::load(&error);
    if (!library) {
      std::fprintf(stderr, "riveroduzu: %s: %s\n", without, error.c_str());
    }
  }
  return library.get();
}

}  // namespace

FontLibraries::~FontLibraries() {
  // Both handles are released here in the body, while the members holding the libraries' functions
  // still exist.
  if (freetype_ != nullptr) {
    freetype_library_->done_freetype(freetype_);
  }
  if (config_ != nullptr) {
    fontconfig_->config_destroy(config_);
  }
}

// Without either library there are no installed fonts at all: said once.
void FontLibraries::start() {
  started_ = true;
  std::string error;
  fontconfig_ = FontconfigLibrary::load(&error);
  if (fontconfig_) {
    freetype_library_ = FreeTypeLibrary::load(&error);
  }
  // When one library is missing the other is dropped as well, so config_ and freetype_ stay null
  // and callers need to test only those.
  if (!fontconfig_ || !freetype_library_) {
    std::fprintf(stderr, "riveroduzu: no installed fonts: %s\n", error.c_str());
    fontconfig_.reset();
    freetype_library_.reset();
    return;
  }
  config_ = source_ == FontSource::system ? fontconfig_->init_load_config_and_fonts()
                                          : fontconfig_->config_create();
  if (freetype_library_->init_freetype(&freetype_) != 0) {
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
  return loaded_once(harfbuzz_tried_, harfbuzz_, "text is not shaped");
}

const FriBidiLibrary* FontLibraries::fribidi() {
  return loaded_once(fribidi_tried_, fribidi_, "lines read left to right only");
}

FallbackFonts::FallbackFonts(FontLibraries& libraries, int pixel_size, bool bold)
    : libraries_(libraries), pixel_size_(pixel_size), bold_(bold) {}

FallbackFonts::~FallbackFonts() {
  for (Candidate& c : candidates_) {
    // The font goes before the character set. fontconfig() cannot be null here, since candidates
    // are added only after the library has loaded.
    c.font.reset();
    libraries_.fontconfig()->charset_destroy(c.charset);
  }
}

void FallbackFonts::sort_installed_fonts() {
  // Set first, so that an early return is final: the candidate list stays empty and font_for
  // answers null from then on.
  sorted_ = true;
  FcConfig* config = libraries_.config();
  if (config == nullptr || libraries_.freetype() == nullptr) {
    return;
  }
  const FontconfigLibrary& fc = *libraries_.fontconfig();
  const PatternPtr pattern = face_pattern(fc, config, pixel_size_, bold_);
  if (!pattern) {
    return;
  }
  FcResult result = FcResultNoMatch;
  // FcFalse keeps fonts that add no characters beyond those before them, so a later font can stand
  // in when an earlier one cannot be opened.
  const FontSetPtr sorted(fc.font_sort(config, pattern.get(), FcFalse, nullptr, &result),
                          FontSetDeleter{&fc});
  if (!sorted) {
    return;
  }
  for (int i = 0; i < sorted->nfont; ++i) {
    FcPattern* font = sorted->fonts[i];
    FcChar8* file = nullptr;
    FcCharSet* charset = nullptr;
    if (!is_scalable(fc, font) || fc.pattern_get_string(font, FC_FILE, 0, &file) != FcResultMatch ||
        fc.pattern_get_charset(font, FC_CHARSET, 0, &charset) != FcResultMatch) {
      continue;
    }
    // The file name and character set belong to the font's pattern, so the candidate takes its own
    // string and its own reference before the sorted set is destroyed. A pattern without an index
    // leaves it at 0.
    Candidate c;
    c.file = reinterpret_cast<const char*>(file);
    fc.pattern_get_integer(font, FC_INDEX, 0, &c.index);
    c.charset = fc.charset_copy(charset);
    candidates_.push_back(std::move(c));
  }
}

const OutlineFont* FallbackFonts::open(Candidate& candidate) {
  // Each candidate is tried at most once; after a failure `unusable` makes later calls return null
  // directly.
  if (!candidate.font && !candidate.unusable) {
    candidate.font =
        OutlineFont::open(*libraries_.freetype_library(), libraries_.freetype(),
                          libraries_.harfbuzz(), candidate.file, candidate.index, pixel_size_);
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
    // The tests run from cheap to costly, and the opened font has the last word. If the first
    // candidate's set lacks the character, the second's lists it but the file does not open, and
    // the third passes all three tests, the third is chosen.
    if (libraries_.fontconfig()->charset_has_char(c.charset, code) && open(c) != nullptr &&
        c.font->has_char(code)) {
      found = c.font.get();
      break;
    }
  }
  // A null answer is stored as well, so a character no font has is searched for once. The stored
  // pointers stay good because each font is held by its candidate's unique_ptr.
  chosen_.emplace(code, found);
  return found;
}

}  // namespace platform::gdi
