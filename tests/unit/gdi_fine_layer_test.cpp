// The real pixels of a surface at scale 2, finer than its logical ones (text of installed fonts),
// kept in step by every primitive: a one-colour cover drops them, a mix (inverting, a raster
// operation) mixes them, a copy brings them along, and a screen at that scale shows them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/scale.h"
#include "gdi/canvas.h"

namespace platform::gdi {
namespace {

constexpr Pixel kPaper = 0xFFFFFFFFu;
constexpr Pixel kInk = 0xFF000000u;
constexpr int kScale = 2;

// A 4 x 2 surface at scale 2 whose logical pixel (1, 0) has fine ink: a diagonal in its block.
Surface with_fine_ink() {
  Surface s(4, 2, kPaper);
  s.set_fine_scale(kScale);
  const unsigned char diagonal[] = {255, 0, 0, 255};
  blend_coverage_fine(Canvas::whole(s), 2, 0, 2, 2, diagonal, 2, kInk);
  return s;
}

// The surface as the screen shows it: rows of '.' paper, '#' ink, '?' anything else.
std::vector<std::string> shown(const Surface& s) {
  std::vector<Pixel> real(static_cast<std::size_t>(s.width() * kScale) * s.height() * kScale);
  scale_into(s, s.bounds(), kScale, real.data(), s.width() * kScale);
  std::vector<std::string> rows;
  for (int y = 0; y < s.height() * kScale; ++y) {
    std::string row;
    for (int x = 0; x < s.width() * kScale; ++x) {
      const Pixel p = real[static_cast<std::size_t>(y) * s.width() * kScale + x] | 0xFF000000u;
      row += p == kPaper ? '.' : p == kInk ? '#' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(FineLayer, AScreenAtItsScaleShowsTheRealPixelsAndBlocksElsewhere) {
  Surface s = with_fine_ink();
  EXPECT_EQ(s.at(1, 0), kPaper) << "the logical pixel is left as it was";
  set_pixel(Canvas::whole(s), 3, 1, kInk);
  EXPECT_EQ(shown(s), (std::vector<std::string>{"..#.....", "...#....", "......##", "......##"}));
}

TEST(FineLayer, ACoverOfOneColourDropsItAndAMixMixesIt) {
  struct Case {
    const char* what;
    void (*act)(Surface& s);
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"a fill over it",
       [](Surface& s) {
         fill_rect(Canvas::whole(s), {1, 0, 2, 1}, kInk);
       },
       {"..##....", "..##....", "........", "........"}},
      {"a fill beside it",
       [](Surface& s) {
         fill_rect(Canvas::whole(s), {2, 0, 4, 2}, kInk);
       },
       {"..#.####", "...#####", "....####", "....####"}},
      {"a pixel set on it",
       [](Surface& s) { set_pixel(Canvas::whole(s), 1, 0, kPaper); },
       {"........", "........", "........", "........"}},
      {"an inversion",
       [](Surface& s) {
         invert_rect(Canvas::whole(s), {0, 0, 2, 1});
       },
       {"##.#....", "###.....", "........", "........"}},
      {"the focus frame's inversion",
       [](Surface& s) {
         dotted_frame_xor(Canvas::whole(s), {1, 0, 2, 1});
       },
       {"...#....", "..#.....", "........", "........"}},
      {"a clip that leaves it out",
       [](Surface& s) {
         fill_rect(Canvas{&s, 0, 0, {2, 0, 4, 2}}, {0, 0, 4, 2}, kInk);
       },
       {"..#.####", "...#####", "....####", "....####"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Surface s = with_fine_ink();
    c.act(s);
    EXPECT_EQ(shown(s), c.expected);
  }
}

TEST(FineLayer, ACopyBringsItAlongAtTheSameScaleAndAMixMixesIt) {
  const Surface from = with_fine_ink();
  Surface to(4, 2, kPaper);
  to.set_fine_scale(kScale);
  blit_with(Canvas::whole(to), 2, 1, from, {1, 0, 2, 1}, BlitOp::copy);
  EXPECT_EQ(shown(to), (std::vector<std::string>{"........", "........", "....#...", ".....#.."}));

  Surface within = with_fine_ink();
  blit_with(Canvas::whole(within), 0, 0, within, {1, 0, 3, 1}, BlitOp::copy);
  EXPECT_EQ(shown(within),
            (std::vector<std::string>{"#.......", ".#......", "........", "........"}))
      << "a copy within the surface, as a scroll makes it";

  Surface plain(2, 1, kInk);  // a memory bitmap: no real pixels of its own
  Surface covered = with_fine_ink();
  blit_with(Canvas::whole(covered), 1, 0, plain, {0, 0, 1, 1}, BlitOp::copy);
  EXPECT_EQ(shown(covered),
            (std::vector<std::string>{"..##....", "..##....", "........", "........"}));

  Surface anded = with_fine_ink();
  blit_with(Canvas::whole(anded), 1, 0, plain, {0, 0, 1, 1}, BlitOp::and_);
  EXPECT_EQ(shown(anded),
            (std::vector<std::string>{"..##....", "..##....", "........", "........"}));
}

TEST(FineLayer, NothingIsKeptAtScaleOneOrOnceAllIsCovered) {
  Surface s = with_fine_ink();
  EXPECT_FALSE(s.fine().empty());
  fill_rect(Canvas::whole(s), s.bounds(), kPaper);
  EXPECT_TRUE(s.fine().empty());
  Surface plain(4, 2, kPaper);
  const unsigned char full[] = {255};
  blend_coverage_fine(Canvas::whole(plain), 0, 0, 1, 1, full, 1, kInk);
  EXPECT_TRUE(plain.fine().empty()) << "a surface at scale 1 has no real pixels of its own";
  s.resize(8, 4);
  EXPECT_EQ(s.fine().scale(), kScale) << "a window's surface keeps its scale when it grows";
}

}  // namespace
}  // namespace platform::gdi
