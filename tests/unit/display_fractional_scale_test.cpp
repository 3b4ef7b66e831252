// A window at a fractional scale (125 %, 150 %, 175 %): each logical pixel is its cell of the
// PixelGrid, one-pixel features keep one width wherever they lie and the flat runs beside them
// give or take the rest, and text drawn at the real size into the fine layer shows as drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/fractional_scale.h"
#include "gdi/canvas.h"

namespace platform {
namespace {

constexpr Pixel kPaper = 0xFFFFFFFFu;
constexpr Pixel kInk = 0xFF000000u;
constexpr Pixel kGrey = 0xFF808080u;

// A surface from rows of '.' paper, '#' ink, 'g' grey, shown on the grid of `scale` 120ths.
Surface surface_of(const std::vector<std::string>& rows, int scale) {
  Surface s(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  s.set_fine_grid(PixelGrid(scale));
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) {
      const char c = rows[y][x];
      s.set(x, y, c == '#' ? kInk : c == 'g' ? kGrey : kPaper);
    }
  }
  return s;
}

// The surface's real pixels as the screen gets them, in the same letters ('?' anything else).
std::vector<std::string> shown(const Surface& s, int scale, Rect dirty = {0, 0, 1000, 1000}) {
  const int width = real_size(s.width(), scale);
  const int height = real_size(s.height(), scale);
  std::vector<Pixel> real(static_cast<std::size_t>(width) * height, 0xFF123456u);
  scale_into_grid(s, dirty, PixelGrid(scale), real.data(), width);
  std::vector<std::string> rows;
  for (int y = 0; y < height; ++y) {
    std::string row;
    for (int x = 0; x < width; ++x) {
      const Pixel p = real[static_cast<std::size_t>(y) * width + x];
      row += p == kPaper ? '.' : p == kInk ? '#' : p == kGrey ? 'g' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(PixelGrid, CellsAreFloorOfTheScaleOrOneMoreAndEveryRealPixelHasItsLogicalOne) {
  for (const int scale : {120, 150, 180, 210, 240, 300}) {
    const PixelGrid grid(scale);
    for (int x = -20; x < 40; ++x) {
      const int width = grid.start(x + 1) - grid.start(x);
      EXPECT_TRUE(width == grid.narrowest() || width == grid.widest()) << scale << " at " << x;
      for (int r = grid.start(x); r < grid.start(x + 1); ++r) {
        EXPECT_EQ(grid.logical_at(r), x) << scale << " real " << r;
      }
    }
  }
  EXPECT_EQ(PixelGrid(180).start(3), 4);
  EXPECT_EQ(real_size(3, 180), 5) << "4.5 rounds up, as compositors expect of a buffer";
  EXPECT_EQ(PixelGrid(180).real_position(64 + 32), 2) << "1.5 logical is 2.25 real";
  EXPECT_EQ(PixelGrid(240).real_position(-32), -1);
}

// The lengths of the runs of `c` in `row`.
std::vector<int> runs_of(char c, const std::string& row) {
  std::vector<int> runs;
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (row[i] == c && (i == 0 || row[i - 1] != c)) {
      runs.push_back(0);
    }
    if (row[i] == c) {
      ++runs.back();
    }
  }
  return runs;
}

// A row of one-pixel lines at every phase of the grid, and a window of a vertical and a
// horizontal line, at each scale: the lines keep the line width (1 at 1.25 and 1.5, 2 at 1.75)
// wherever they lie, the runs between them give or take the rest, the buffer is the logical size
// times s rounded.
TEST(FractionalScale, OnePixelLinesKeepOneWidthWhereverTheyLie) {
  const std::string lines = "..#..#...#..#...#....#..#...#..#....#...";
  for (const int scale : {150, 180, 210, 270, 330}) {
    const PixelGrid grid(scale);
    const std::string row = shown(surface_of({lines}, scale), scale)[0];
    EXPECT_EQ(static_cast<int>(row.size()), real_size(static_cast<int>(lines.size()), scale));
    EXPECT_EQ(runs_of('#', row), std::vector<int>(runs_of('#', lines).size(), grid.line_width()))
        << scale << ": " << row;
  }
  const std::vector<std::string> cross = {".....", "..#..", "..#..", "..#..",
                                          ".....", "#####", ".....", "....."};
  for (const int scale : {150, 180, 210}) {
    const PixelGrid grid(scale);
    const std::vector<std::string> real = shown(surface_of(cross, scale), scale);
    int line_rows = 0;
    for (const std::string& row : real) {
      if (row.find('#') == std::string::npos) {
        continue;
      }
      if (row.find('.') == std::string::npos) {
        ++line_rows;  // the horizontal line
      } else {
        EXPECT_EQ(runs_of('#', row), std::vector<int>{grid.line_width()}) << scale << ": " << row;
        EXPECT_EQ(row.find('#'), real[grid.start(1)].find('#')) << "the vertical line is straight";
      }
    }
    EXPECT_EQ(line_rows, grid.line_width()) << scale;
  }
}

// Only colours of the surface reach the screen (nothing is resampled), and a present of one
// pixel writes its cell and its neighbours' cells, nothing else.
TEST(FractionalScale, APresentWritesOnlyTheSurfacesColoursAroundTheDirtyPart) {
  const Surface s = surface_of({"..g#..g.#.", ".#g..#g..#", "..g#..g.#."}, 180);
  for (const std::string& row : shown(s, 180)) {
    EXPECT_EQ(row.find('?'), std::string::npos) << row;
  }
  const std::vector<std::string> part = shown(s, 180, {5, 1, 6, 2});
  const PixelGrid grid(180);
  for (int y = 0; y < static_cast<int>(part.size()); ++y) {
    for (int x = 0; x < static_cast<int>(part[y].size()); ++x) {
      const bool near = grid.logical_at(x) >= 3 && grid.logical_at(x) <= 7;
      EXPECT_EQ(part[y][x] != '?', near) << "real " << x << ", " << y;
    }
  }
}

// Text of installed fonts goes into the fine layer at real pixels of the grid, from the surface's
// corner whatever the canvas's origin, and the screen shows exactly those.
TEST(FractionalScale, RealPixelsOfTheFineLayerShowAsDrawn) {
  Surface s = surface_of({"......", "......", "......"}, 180);
  gdi::Canvas child = gdi::Canvas::whole(s).sub({2, 1, 6, 3});
  const unsigned char stroke[] = {255, 255, 255};  // a real column, three real pixels high
  gdi::blend_coverage_fine(child, 4, 1, 1, 3, stroke, 1, kInk);
  const std::vector<std::string> real = shown(s, 180);
  for (int y = 0; y < static_cast<int>(real.size()); ++y) {
    for (int x = 0; x < static_cast<int>(real[y].size()); ++x) {
      EXPECT_EQ(real[y][x], x == 4 && y >= 1 && y <= 3 ? '#' : '.') << "real " << x << ", " << y;
    }
  }
}

}  // namespace
}  // namespace platform
