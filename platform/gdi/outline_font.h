// An installed font file opened with FreeType at one pixel size, for the characters the built-in
// face lacks: HarfBuzz shapes text in it (when it could be loaded), and its glyphs are rendered in
// grey and cached by index.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gdi/canvas.h"
#include "gdi/freetype_library.h"
#include "gdi/harfbuzz_library.h"

namespace platform::gdi {

class OutlineFont {
 public:
  // Nullptr when the file cannot be opened or set to that size. Without `harfbuzz` the font is
  // not shaped: it has no shaper(), and its characters take their own glyphs.
  static std::unique_ptr<OutlineFont> open(const FreeTypeLibrary& freetype, FT_Library library,
                                           const HarfBuzzLibrary* harfbuzz, const std::string& file,
                                           int face_index, int pixel_size);
  ~OutlineFont();
  OutlineFont(const OutlineFont&) = delete;
  OutlineFont& operator=(const OutlineFont&) = delete;

  const std::string& file() const { return file_; }
  int face_index() const { return face_index_; }
  bool has_char(char32_t code) const { return freetype_.get_char_index(face_, code) != 0; }
  // Both null for a font that is not shaped.
  const HarfBuzzLibrary* harfbuzz() const { return harfbuzz_; }
  hb_font_t* shaper() const { return shaper_; }
  // Unshaped: the glyph FreeType maps `code` to (0 when none), and its advance in pixels.
  unsigned glyph_index(char32_t code) const { return freetype_.get_char_index(face_, code); }
  int advance(unsigned index) const;
  // How many pixels the ink of glyph `index` reaches above its baseline, and below it.
  std::pair<int, int> ink_reach(unsigned index) const;
  // Draws glyph `index` with its origin at x on `baseline`.
  void draw(const Canvas& c, int x, int baseline, unsigned index, Pixel color) const;
  int pixel_size() const { return pixel_size_; }
  // Draws glyph `index` into the real pixels of a surface at a scale above 1 (its fine layer),
  // rasterised at `real_pixel_size` (the scale times pixel_size()), its origin at real pixel x on
  // `baseline` of the surface (not from the canvas's origin). The font is opened at that size on
  // first use and kept.
  void draw_real(const Canvas& c, int real_pixel_size, int x, int baseline, unsigned index,
                 Pixel color) const;
  // Gives the logical pixels that glyph `index` at this size covers, with its origin at x on
  // `baseline`, real pixels of their own (keep_fine_under), before a draw_real and a draw there.
  void keep_real_under(const Canvas& c, int x, int baseline, unsigned index) const;

 private:
  struct Glyph {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> coverage;
  };

  OutlineFont(const FreeTypeLibrary& freetype, FT_Library library, FT_Face face,
              const HarfBuzzLibrary* harfbuzz, std::string file, int face_index, int pixel_size);
  const Glyph& glyph(unsigned index) const;
  const OutlineFont* at_pixel_size(int real_pixel_size) const;
  Glyph render(unsigned index) const;

  const FreeTypeLibrary& freetype_;
  FT_Face face_;
  const HarfBuzzLibrary* harfbuzz_;
  hb_font_t* shaper_ = nullptr;
  std::string file_;
  int face_index_ = 0;
  FT_Library library_;
  int pixel_size_ = 0;
  mutable std::unordered_map<unsigned, Glyph> glyphs_;
  // The same face at other pixel sizes, for real pixels; an entry is null when it cannot be had.
  mutable std::map<int, std::unique_ptr<OutlineFont>> sizes_;
};

}  // namespace platform::gdi
