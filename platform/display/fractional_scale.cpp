#include "display/fractional_scale.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace platform {
namespace {

// One axis of a surface on the grid: where each logical pixel's cell begins and ends (the last
// one reaches the buffer's edge).
struct Axis {
  const PixelGrid& grid;
  int logical;
  int real;

  int begin(int x) const { return grid.start(x); }
  int end(int x) const { return x + 1 >= logical ? real : grid.start(x + 1); }
};

// Which logical pixel gives real pixel `offset` of the cell of x its colour, among a line of
// `count` logical colours read by `at`. Mostly x itself; but a one-pixel feature (unlike both its
// neighbours) has line_width() real pixels wherever it lies, the run beside it giving or taking
// the difference: a feature in a wider cell gives its extra real pixel to the run after it, one in
// a narrower cell takes the first real pixel of the run after it.
template <class At>
int source_of(int x, int offset, int count, const Axis& axis, At at) {
  const auto thin = [&](int i) {
    const auto c = at(i);
    return i > 0 && i + 1 < count && c != at(i - 1) && c != at(i + 1);
  };
  const auto width = [&](int i) { return axis.end(i) - axis.begin(i); };
  const int line = axis.grid.line_width();
  if (offset >= line && x + 1 < count && thin(x) && !thin(x + 1)) {
    return x + 1;
  }
  if (offset == 0 && x > 0 && width(x - 1) < line && width(x) > 1 && thin(x - 1) && !thin(x)) {
    return x - 1;
  }
  return x;
}

}  // namespace

Rect scale_into_grid(const Surface& source, const Rect& dirty, const PixelGrid& grid,
                     Pixel* destination, int stride) {
  constexpr int kReach = 2;  // a cell's colours depend on the two logical pixels after it
  const Rect part =
      Rect{dirty.left - kReach, dirty.top - kReach, dirty.right + kReach, dirty.bottom + kReach}
          .intersect(source.bounds());
  if (dirty.intersect(source.bounds()).empty() || part.empty()) {
    return {};
  }
  const Axis across{grid, source.width(), real_size(source.width(), grid.scale())};
  const Axis down{grid, source.height(), real_size(source.height(), grid.scale())};
  const Rect real{across.begin(part.left), down.begin(part.top), across.end(part.right - 1),
                  down.end(part.bottom - 1)};

  // The rows first: logical rows from part.top - 1 to part.bottom + 1 (each real row needs its
  // neighbours), each widened to the real columns of the part.
  const int first_row = std::max(0, part.top - 1);
  const int last_row = std::min(source.height(), part.bottom + 2);
  const int width = real.width();
  std::vector<Pixel> rows(static_cast<std::size_t>(last_row - first_row) * width);
  for (int y = first_row; y < last_row; ++y) {
    const Pixel* line = source.data() + static_cast<std::ptrdiff_t>(y) * source.width();
    Pixel* out = rows.data() + static_cast<std::ptrdiff_t>(y - first_row) * width;
    for (int x = part.left; x < part.right; ++x) {
      for (int r = across.begin(x); r < across.end(x); ++r) {
        const int from = source_of(x, r - across.begin(x), source.width(), across,
                                   [line](int i) { return line[i]; });
        out[r - real.left] = line[from];
      }
    }
  }
  // Then the columns of that.
  const auto widened = [&](int y, int column) {
    return rows[static_cast<std::size_t>(y - first_row) * width + column];
  };
  for (int y = part.top; y < part.bottom; ++y) {
    for (int r = down.begin(y); r < down.end(y); ++r) {
      Pixel* out = destination + static_cast<std::ptrdiff_t>(r) * stride + real.left;
      for (int column = 0; column < width; ++column) {
        const int from = source_of(y, r - down.begin(y), source.height(), down, [&](int i) {
          return i >= first_row && i < last_row ? widened(i, column) : widened(y, column);
        });
        out[column] = widened(from, column);
      }
    }
  }
  // Where text of installed fonts was drawn on this grid, its own real pixels.
  const FineLayer& fine = source.fine();
  if (fine.grid().scale() == grid.scale()) {
    const int n = fine.scale();
    fine.for_each_block(part, [&](int x, int y, const Pixel* block) {
      for (int r = down.begin(y); r < down.end(y); ++r) {
        const Pixel* from = block + std::ptrdiff_t{std::min(r - down.begin(y), n - 1)} * n;
        Pixel* out = destination + static_cast<std::ptrdiff_t>(r) * stride;
        for (int c = across.begin(x); c < across.end(x); ++c) {
          out[c] = from[std::min(c - across.begin(x), n - 1)];
        }
      }
    });
  }
  return real;
}

}  // namespace platform
