/*
 * Indexes the glyph table once at construction, then answers lookups from a direct ASCII array or
 * a binary search. The constructor fills that array before it averages the letters, because the
 * averaging already goes through find(). The face keeps a reference to the data and pointers into
 * its glyphs, so both must outlive it.
 */
#include "gdi/bitmap_face.h"

#include <algorithm>

namespace platform::gdi {

BitmapFace::BitmapFace(const BitmapFaceData& data) : data_(data) {
  for (const BitmapGlyph& g : data_.glyphs) {
    if (g.code < ascii_.size()) {
      ascii_[g.code] = &g;
      const auto [top, bottom] = ink_reach(g);
      ascii_within_line_ = ascii_within_line_ && top < ascent() && bottom <= descent();
    }
  }
  int sum = 0;
  for (char32_t ch = 'A'; ch <= 'Z'; ++ch) {
    for (const char32_t letter : {ch, static_cast<char32_t>(ch - U'A' + U'a')}) {
      const BitmapGlyph* g = find(letter);
      sum += g != nullptr ? g->advance : 0;
    }
  }
  // Adding half the divisor rounds to nearest: a sum of 338 (mean 6.5) gives 364 / 52 = 7. A
  // missing letter adds 0 but still counts among the 52.
  average_width_ = (sum + 26) / 52;
  for (const BitmapGlyph& g : data_.glyphs) {
    max_width_ = std::max<int>(max_width_, g.advance);
  }
}

const BitmapGlyph* BitmapFace::find(char32_t code) const {
  if (code < ascii_.size()) {
    return ascii_[code];
  }
  const auto it =
      std::lower_bound(data_.glyphs.begin(), data_.glyphs.end(), code,
                       [](const BitmapGlyph& g, char32_t wanted) { return g.code < wanted; });
  return it != data_.glyphs.end() && it->code == code ? &*it : nullptr;
}

bool BitmapFace::bit(const BitmapGlyph& glyph, int x, int y) const {
  // Rows are not padded to whole bytes: first_bit 10, width 5, x 2, y 1 gives bit 17, which is
  // byte 2, shifted right by 6.
  const std::size_t index = glyph.first_bit + static_cast<std::size_t>(y) * glyph.width + x;
  return (data_.bits[index / 8] >> (7 - index % 8)) & 1;
}

void BitmapFace::draw(const Canvas& c, int x, int baseline, const BitmapGlyph& glyph, Pixel color,
                      int scale) const {
  const int left = x + glyph.left * scale;
  const int top = baseline - glyph.top * scale;
  for (int row = 0; row < glyph.height; ++row) {
    for (int col = 0; col < glyph.width; ++col) {
      if (!bit(glyph, col, row)) {
        continue;
      }
      const int px = left + col * scale;
      const int py = top + row * scale;
      if (scale == 1) {
        set_pixel(c, px, py, color);
      } else {
        fill_rect(c, {px, py, px + scale, py + scale}, color);
      }
    }
  }
}

}  // namespace platform::gdi
