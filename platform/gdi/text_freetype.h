// A font file drawn with FreeType at one pixel size, with its glyphs cached as coverage maps.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "gdi/text.h"

namespace platform::gdi {

class FreeTypeFont final : public Font {
 public:
  // Nullptr when the file cannot be opened as a scalable font at that size.
  static std::unique_ptr<FreeTypeFont> open(FT_Library library, const std::string& file,
                                            int face_index, int pixel_size);
  ~FreeTypeFont() override;

  int height() const override { return ascent_ + descent_; }
  int ascent() const override { return ascent_; }
  int descent() const override { return descent_; }
  int average_char_width() const override { return average_width_; }
  int max_char_width() const override { return max_width_; }
  int text_width(std::string_view utf8) const override;
  void draw(const Canvas& c, int x, int y, std::string_view utf8, Pixel color) const override;

 private:
  struct Glyph {
    int left = 0;  // from the pen position to the bitmap's first column
    int top = 0;   // from the baseline up to the bitmap's first row
    int width = 0;
    int height = 0;
    int advance = 0;
    std::vector<unsigned char> coverage;
  };

  explicit FreeTypeFont(FT_Face face);
  const Glyph& glyph(char32_t ch) const;
  Glyph render(char32_t ch) const;
  void measure();

  FT_Face face_;
  int ascent_ = 0;
  int descent_ = 0;
  int average_width_ = 0;
  int max_width_ = 0;
  mutable std::unordered_map<char32_t, Glyph> glyphs_;
  mutable Glyph ascii_[128];
  mutable bool ascii_ready_[128] = {};
};

}  // namespace platform::gdi
