// The glyph tables of the built-in dialog face, generated at build time from bitmap font files.
#pragma once

#include <cstdint>
#include <span>

namespace platform::gdi {

// One character: its bitmap's place relative to the pen on the baseline, its size and the pen's
// advance, all in pixels; the bitmap is `width * height` bits, row by row, from `first_bit` on.
struct BitmapGlyph {
  char32_t code;
  std::int8_t left;
  std::int8_t top;  // from the baseline up to the first row
  std::uint8_t width;
  std::uint8_t height;
  std::uint8_t advance;
  std::uint32_t first_bit;
};

struct BitmapFaceData {
  int pixel_size;  // the em, in pixels
  int ascent;
  int descent;
  std::span<const BitmapGlyph> glyphs;  // sorted by code
  const std::uint8_t* bits;             // most significant bit first
};

extern const BitmapFaceData kDialogFaceRegular;
extern const BitmapFaceData kDialogFaceBold;

}  // namespace platform::gdi
