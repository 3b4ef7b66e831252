// Decoding of the two picture formats that resources come in: BMP files and ICO files.
//
// Both functions are pure: they read only the bytes given and return either the whole picture
// or nothing. Input is treated as untrusted. Anything malformed, truncated, oversized (wider or
// taller than kMaxImageSide) or in a variant not handled here gives std::nullopt; nothing is read
// outside the span, and nothing is allocated before the pixel data it describes is known to be
// there.
//
// Handled: the 12-byte core header, the 40-byte info header and the larger 52/56/108/124-byte
// ones; 1, 4, 8, 24 and 32 bits per pixel, uncompressed, or with bit-field masks at 32 bits;
// bottom-up and (outside icons) top-down rows; colour tables. A pixel index past the end of its
// colour table is black. Icon entries hold such an image (its height field doubled) followed by
// the 1-bit AND mask; PNG-compressed entries are skipped.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::gdi {

inline constexpr int kMaxImageSide = 16384;

struct DecodedImage {
  int width = 0;
  int height = 0;
  // width * height pixels, top row first, each 0xAARRGGBB. Alpha is 0 where an icon's AND mask
  // is set and 0xFF everywhere else (always 0xFF for a BMP file).
  std::vector<std::uint32_t> pixels;
};

// A whole .bmp file, from its "BM" file header on.
std::optional<DecodedImage> decode_bmp(std::span<const unsigned char> file);

// A whole .ico file. Of its entries, the one whose size is nearest preferred_size (a larger one
// before a smaller one at the same distance, then the deepest colour) is decoded; when that
// entry is unusable the next best one is tried.
std::optional<DecodedImage> decode_ico(std::span<const unsigned char> file,
                                       int preferred_size = 32);

}  // namespace platform::gdi
