// A bitmap face compiled into the program: glyph lookup by code point, the classic metrics, and
// drawing of its one-bit glyphs. Needs no font file and no font library.
#pragma once

#include <array>
#include <utility>

#include "gdi/bitmap_face_data.h"
#include "gdi/canvas.h"

namespace platform::gdi {

class BitmapFace {
 public:
  explicit BitmapFace(const BitmapFaceData& data);

  int pixel_size() const { return data_.pixel_size; }
  int ascent() const { return data_.ascent; }
  int descent() const { return data_.descent; }
  int height() const { return data_.ascent + data_.descent; }
  // The classic rule: the mean advance of "A".."Z" and "a".."z", rounded.
  int average_char_width() const { return average_width_; }
  int max_char_width() const { return max_width_; }

  // True when every ASCII glyph's ink lies within the ascent (below its top line) and descent.
  bool ascii_within_line() const { return ascii_within_line_; }
  // Nullptr when the face has no glyph for `code`.
  const BitmapGlyph* find(char32_t code) const;
  // How many pixels the ink of `glyph` reaches above its baseline, and below it: within the
  // ascent and descent for most, beyond them for a few (capitals with two marks).
  static std::pair<int, int> ink_reach(const BitmapGlyph& glyph) {
    return {glyph.top, glyph.height - glyph.top};
  }
  // Draws `glyph` with the pen at x on `baseline`, each pixel a `scale` x `scale` block.
  void draw(const Canvas& c, int x, int baseline, const BitmapGlyph& glyph, Pixel color,
            int scale = 1) const;

 private:
  bool bit(const BitmapGlyph& glyph, int x, int y) const;

  const BitmapFaceData& data_;
  std::array<const BitmapGlyph*, 128> ascii_{};  // the common case, without a search
  bool ascii_within_line_ = true;
  int average_width_ = 0;
  int max_width_ = 0;
};

}  // namespace platform::gdi
