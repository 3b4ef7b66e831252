// Canvas primitives: whatever is asked, only pixels inside both the clip and the surface change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdi/canvas.h"

namespace platform::gdi {
namespace {

// Both colours are opaque, so neither equals the 0 that get_pixel gives where there is nothing to
// read.
constexpr Pixel kPaper = 0xFF000000u;
constexpr Pixel kInk = 0xFFFF0000u;

// The surface as rows of '.' (untouched) and '#' (ink), for readable expectations.
std::vector<std::string> picture(const Surface& s) {
  std::vector<std::string> rows;
  for (int y = 0; y < s.height(); ++y) {
    std::string row;
    for (int x = 0; x < s.width(); ++x) {
      // A third colour shows as '?', so a wrongly mixed pixel fails the comparison and can't pass
      // for paper or ink.
      row += s.at(x, y) == kPaper ? '.' : (s.at(x, y) == kInk ? '#' : '?');
    }
    rows.push_back(row);
  }
  return rows;
}

struct ClipCase {
  const char* name;
  int origin_x, origin_y;
  // In surface coordinates, unlike the fill. In "origin moves" the fill starts at canvas x -1,
  // which is surface x 2 with the origin at 3; a clip in canvas coordinates would have cut that
  // column off.
  Rect clip;
  Rect fill;  // canvas coordinates
  std::vector<std::string> expected;
};

class CanvasFillClip : public ::testing::TestWithParam<ClipCase> {};

TEST_P(CanvasFillClip, TouchesOnlyTheClippedPart) {
  const ClipCase& cc = GetParam();
  Surface s(6, 4, kPaper);
  const Canvas c{&s, cc.origin_x, cc.origin_y, cc.clip};
  fill_rect(c, cc.fill, kInk);
  EXPECT_EQ(picture(s), cc.expected) << cc.name;
}

// Right and bottom are excluded: {1, 1, 3, 3} inks columns 1 and 2 of rows 1 and 2. A rectangle
// whose corners are swapped draws nothing; it is not turned round.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasFillClip,
    ::testing::Values(
        ClipCase{
            "inside", 0, 0, {0, 0, 6, 4}, {1, 1, 3, 3}, {"......", ".##...", ".##...", "......"}},
        ClipCase{"negative corner",
                 0,
                 0,
                 {0, 0, 6, 4},
                 {-5, -5, 2, 1},
                 {"##....", "......", "......", "......"}},
        ClipCase{"past the surface",
                 0,
                 0,
                 {-10, -10, 100, 100},
                 {4, 2, 50, 50},
                 {"......", "......", "....##", "....##"}},
        ClipCase{"clip cuts",
                 0,
                 0,
                 {2, 1, 4, 3},
                 {0, 0, 6, 4},
                 {"......", "..##..", "..##..", "......"}},
        ClipCase{"origin moves",
                 3,
                 1,
                 {0, 0, 6, 4},
                 {-1, 0, 1, 2},
                 {"......", "..##..", "..##..", "......"}},
        ClipCase{"empty clip", 0, 0, {}, {0, 0, 6, 4}, {"......", "......", "......", "......"}},
        ClipCase{"reversed rect",
                 0,
                 0,
                 {0, 0, 6, 4},
                 {4, 3, 1, 1},
                 {"......", "......", "......", "......"}}));

TEST(Canvas, LinesFramesAndPixelsClip) {
  Surface s(6, 4, kPaper);
  // The clip leaves columns 1 to 4, so the horizontal line from -3 to 10 shrinks to those four
  // pixels.
  const Canvas c{&s, 0, 0, {1, 0, 5, 4}};
  hline(c, -3, 10, 0, kInk);
  vline(c, 4, -2, 100, kInk);
  set_pixel(c, 0, 2, kInk);    // outside the clip
  set_pixel(c, -1, -1, kInk);  // outside the surface
  set_pixel(c, 2, 2, kInk);
  EXPECT_EQ(picture(s), (std::vector<std::string>{".####.", "....#.", "..#.#.", "....#."}));
  Surface f(6, 4, kPaper);
  // Clipping cuts the frame's lines but does not move them: the left side would be at x -1 and is
  // lost, with no new edge at column 0. The right side stays at x 3, and the top and bottom at y 1
  // and 3.
  frame_rect(Canvas::whole(f), {-1, 1, 4, 4}, kInk);
  EXPECT_EQ(picture(f), (std::vector<std::string>{"......", "####..", "...#..", "####.."}));
}

TEST(Canvas, SubCanvasDrawsRelativeToItsCornerAndInsideIt) {
  Surface s(6, 4, kPaper);
  // The corner (2, 1) becomes (0, 0) of the inner canvas, and its clip keeps surface columns 2 to
  // 4 and rows 1 and 2, however large the fill.
  const Canvas inner = Canvas::whole(s).sub({2, 1, 5, 3});
  fill_rect(inner, {-1, -1, 10, 10}, kInk);
  EXPECT_EQ(picture(s), (std::vector<std::string>{"......", "..###.", "..###.", "......"}));
  EXPECT_EQ(get_pixel(inner, 0, 0), kInk);
  EXPECT_EQ(get_pixel(inner, -10, -10), 0u);
}

TEST(Canvas, BlitCopiesTheRequestedPartAndClips) {
  Surface src(3, 2, kPaper);
  src.set(0, 0, 0xFF000001u);
  src.set(1, 0, 0xFF000002u);
  src.set(2, 1, 0xFF000003u);
  Surface dst(4, 3, kPaper);
  // From outside the source at the left: the first column does not exist and is skipped.
  blit(Canvas::whole(dst), 1, 1, src, {-1, 0, 3, 2}, false);
  EXPECT_EQ(dst.at(1, 1), kPaper);
  EXPECT_EQ(dst.at(2, 1), 0xFF000001u);
  EXPECT_EQ(dst.at(3, 1), 0xFF000002u);
  EXPECT_EQ(dst.at(3, 2), kPaper);  // source (2, 1) would land at x 4: outside
  EXPECT_EQ(dst.at(0, 0), kPaper);
}

TEST(Canvas, BlitWithinOneSurfaceHandlesOverlap) {
  Surface s(4, 1, kPaper);
  for (int x = 0; x < 4; ++x) {
    s.set(x, 0, 0xFF000000u + x);
  }
  // Source and target share pixels 1 and 2. Copying from left to right would write pixel 0 into 1,
  // then read it back from there and smear it over the rest; the expected 0, 1, 2 needs the old
  // values.
  blit(Canvas::whole(s), 1, 0, s, {0, 0, 3, 1}, false);
  EXPECT_EQ(s.at(1, 0), 0xFF000000u);
  EXPECT_EQ(s.at(2, 0), 0xFF000001u);
  EXPECT_EQ(s.at(3, 0), 0xFF000002u);
}

TEST(Canvas, BlendSkipsTransparentAndMixesHalfTransparentPixels) {
  Surface src(3, 1);
  // White with zero alpha: were alpha ignored, this would turn the paper white.
  src.set(0, 0, 0x00FFFFFFu);
  src.set(1, 0, 0xFF00FF00u);
  // The colour is not multiplied by alpha beforehand. White at 0x80 over black gives 255 * 128 /
  // 255 = 128, which is 0x80 in each channel, and the result is opaque.
  src.set(2, 0, 0x80FFFFFFu);
  Surface dst(3, 1, kPaper);
  blit(Canvas::whole(dst), 0, 0, src, src.bounds(), true);
  EXPECT_EQ(dst.at(0, 0), kPaper);
  EXPECT_EQ(dst.at(1, 0), 0xFF00FF00u);
  EXPECT_EQ(dst.at(2, 0), 0xFF808080u);
}

TEST(Canvas, FocusFrameDrawnTwiceLeavesNoTrace) {
  Surface s(7, 5, 0xFF336699u);
  // Taken before the first drawing, as the reference for both the changed pixels and the restored
  // ones.
  const Surface before = s;
  dotted_frame_xor(Canvas::whole(s), {1, 1, 7, 5});
  // The frame is dotted: (1, 1) changes and its neighbour (2, 1) does not. Undoing it works only
  // with the same rectangle, so that the same dots are inverted again.
  EXPECT_NE(s.at(1, 1), before.at(1, 1));
  EXPECT_EQ(s.at(2, 1), before.at(2, 1));
  dotted_frame_xor(Canvas::whole(s), {1, 1, 7, 5});
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x) {
      EXPECT_EQ(s.at(x, y), before.at(x, y)) << x << "," << y;
    }
  }
}

TEST(Canvas, NothingHappensWithoutASurface) {
  // The clip is not empty, so it can't be what stops the drawing; the null surface has to be
  // noticed by each call, reading included.
  const Canvas c{nullptr, 0, 0, {0, 0, 10, 10}};
  fill_rect(c, {0, 0, 5, 5}, kInk);
  set_pixel(c, 1, 1, kInk);
  invert_rect(c, {0, 0, 5, 5});
  EXPECT_EQ(get_pixel(c, 1, 1), 0u);
}

}  // namespace
}  // namespace platform::gdi
