// Installed fonts for the characters the built-in face lacks.
//
// Nothing here starts before a text needs it: FontLibraries loads fontconfig and FreeType (with
// dlopen, like HarfBuzz and FriBidi) and opens fontconfig's configuration on its first use,
// HarfBuzz when the first installed font is opened, FriBidi when a line first needs its order; each
// FallbackFonts asks fontconfig to sort the installed fonts for its face's pattern on its first
// character. A character then comes from the first sorted font whose character set holds it, opened
// at the face's pixel size; the choice is kept per character.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "gdi/font_source.h"
#include "gdi/fontconfig_library.h"
#include "gdi/freetype_library.h"
#include "gdi/fribidi_library.h"
#include "gdi/harfbuzz_library.h"
#include "gdi/outline_font.h"

namespace platform::gdi {

class FontLibraries {
 public:
  explicit FontLibraries(FontSource source) : source_(source) {}
  ~FontLibraries();
  FontLibraries(const FontLibraries&) = delete;
  FontLibraries& operator=(const FontLibraries&) = delete;

  // Both start on the first call; either is null when it could not start (then there are no
  // fontconfig() and freetype_library() either).
  FcConfig* config();
  FT_Library freetype();
  const FontconfigLibrary* fontconfig() const { return fontconfig_.get(); }
  const FreeTypeLibrary* freetype_library() const { return freetype_library_.get(); }
  // Loaded on the first call; null when it could not be (lines then read left to right).
  const FriBidiLibrary* fribidi();
  // Loaded on the first call; null when it could not be (the fonts are then laid out unshaped).
  const HarfBuzzLibrary* harfbuzz();
  bool started() const { return started_; }

 private:
  void start();

  FontSource source_;
  bool started_ = false;
  std::unique_ptr<FontconfigLibrary> fontconfig_;
  std::unique_ptr<FreeTypeLibrary> freetype_library_;
  FcConfig* config_ = nullptr;
  FT_Library freetype_ = nullptr;
  bool harfbuzz_tried_ = false;
  std::unique_ptr<HarfBuzzLibrary> harfbuzz_;
  bool fribidi_tried_ = false;
  std::unique_ptr<FriBidiLibrary> fribidi_;
};

class FallbackFonts {
 public:
  FallbackFonts(FontLibraries& libraries, int pixel_size, bool bold);
  ~FallbackFonts();
  FallbackFonts(const FallbackFonts&) = delete;
  FallbackFonts& operator=(const FallbackFonts&) = delete;

  // The font to draw `code` with; nullptr when no installed font has it.
  const OutlineFont* font_for(char32_t code);
  FontLibraries& libraries() { return libraries_; }

 private:
  struct Candidate {
    std::string file;
    int index = 0;
    FcCharSet* charset = nullptr;  // a reference of our own
    std::unique_ptr<OutlineFont> font;
    bool unusable = false;  // could not be opened at our size
  };

  void sort_installed_fonts();
  const OutlineFont* open(Candidate& candidate);

  FontLibraries& libraries_;
  int pixel_size_;
  bool bold_;
  bool sorted_ = false;
  std::vector<Candidate> candidates_;
  std::unordered_map<char32_t, const OutlineFont*> chosen_;
};

}  // namespace platform::gdi
