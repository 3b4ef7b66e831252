/*
 * Reads the user's scale setting and enlarges the changed part of a surface into a window buffer.
 * scale_into clips the part, writes each logical pixel as a block, then lays finer pixels over the
 * blocks where the surface holds them for this same scale. The rectangle it returns is in buffer
 * pixels, not logical ones.
 */
#include "display/scale.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {

std::optional<int> parse_scale(std::string_view text) {
  // Only one digit is compared, so this test holds only while kMaxScale is at most 9.
  if (text.empty() || text.size() > 1 || text[0] < '1' || text[0] > '0' + kMaxScale) {
    return std::nullopt;
  }
  return text[0] - '0';
}

std::optional<int> scale_from_environment(const char* program_name) {
  const char* value = std::getenv("RIVERODUZU_SCALE");
  if (value == nullptr) {
    return std::nullopt;
  }
  std::optional<int> scale = parse_scale(value);
  if (!scale) {
    std::fprintf(stderr,
                 "%s: RIVERODUZU_SCALE=\"%s\" is not a whole number from 1 to %d; ignored\n",
                 program_name, value, kMaxScale);
  }
  return scale;
}

Rect scale_into(const Surface& source, const Rect& dirty, int scale, Pixel* destination,
                int stride) {
  const Rect part = dirty.intersect(source.bounds());
  if (part.empty()) {
    return {};
  }
  const std::ptrdiff_t width = part.width();
  const std::ptrdiff_t row = stride;
  for (std::ptrdiff_t y = part.top; y < part.bottom; ++y) {
    const Pixel* from = source.data() + y * source.width() + part.left;
    // With scale 2, stride 20, y 5 and part.left 3, the row starts at 5 * 2 * 20 + 3 * 2 = 206.
    Pixel* first_row = destination + y * scale * row + std::ptrdiff_t{part.left} * scale;
    if (scale == 1) {
      std::copy(from, from + width, first_row);
      continue;
    }
    Pixel* out = first_row;
    for (std::ptrdiff_t x = 0; x < width; ++x) {
      out = std::fill_n(out, scale, from[x]);
    }
    // The first row is complete by now; copying it gives the block's other scale - 1 rows.
    for (int repeat = 1; repeat < scale; ++repeat) {
      std::copy(first_row, first_row + width * scale, first_row + repeat * row);
    }
  }
  // Where text of installed fonts was drawn at this scale, its own real pixels.
  const FineLayer& fine = source.fine();
  // This must follow the block copy, which would otherwise overwrite the fine pixels. At a
  // different scale the fine blocks would not fit, and the enlarged pixels stay.
  if (fine.scale() == scale) {
    fine.for_each_block(part, [&](int x, int y, const Pixel* block) {
      for (int row = 0; row < scale; ++row) {
        std::copy_n(
            block + std::ptrdiff_t{row} * scale, scale,
            destination + (std::ptrdiff_t{y} * scale + row) * stride + std::ptrdiff_t{x} * scale);
      }
    });
  }
  return scale_rect(part, scale);
}

}  // namespace platform
