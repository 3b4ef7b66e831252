// Our pixels (0xAARRGGBB) as the pixel values of each TrueColor visual the X11 back end draws in.
// gtest first: Xlib's headers define macros (None, Bool) that its own names would collide with.
#include <gtest/gtest.h>

#include "display/x11/visual.h"

namespace platform::x11 {
namespace {

// Checks how PixelLayout reads a visual's colour masks, depth and pixel size. visual_with builds a
// TrueColor Visual with nothing but the class and masks set, so no X server is needed. One test
// compares converted colours, the other asks which layouts can take our pixels unchanged.
Visual visual_with(unsigned long red, unsigned long green, unsigned long blue) {
  Visual visual{};
  visual.c_class = TrueColor;
  visual.red_mask = red;
  visual.green_mask = green;
  visual.blue_mask = blue;
  return visual;
}

struct LayoutCase {
  const char* name;
  Visual visual;
  int depth;
  int bits_per_pixel;
  std::uint32_t argb;
  std::uint32_t value;
};

TEST(PixelLayout, ConvertsOurColoursForEveryTrueColorDepth) {
  const Visual rgb24 = visual_with(0xFF0000, 0x00FF00, 0x0000FF);
  const Visual bgr24 = visual_with(0x0000FF, 0x00FF00, 0xFF0000);
  const Visual rgb16 = visual_with(0xF800, 0x07E0, 0x001F);
  const Visual rgb15 = visual_with(0x7C00, 0x03E0, 0x001F);
  const Visual rgb30 = visual_with(0x3FF00000, 0x000FFC00, 0x000003FF);
  // Narrow channels keep their top bits: grey C0 becomes 0xC0 >> 3 = 0x18 in five bits and 0xC0 >>
  // 2 = 0x30 in six. Ten-bit channels repeat the top bits below: 0x300 | 0x3 = 0x303, where
  // rounded scaling would give 0x302. Alpha survives only at depth 32.
  const LayoutCase cases[] = {
      {"24-bit navy", rgb24, 24, 32, 0xFF000080, 0x000080},
      {"32-bit ARGB navy is opaque", rgb24, 32, 32, 0xFF000080, 0xFF000080},
      {"24-bit BGR red", bgr24, 24, 32, 0xFFFF0000, 0x0000FF},
      {"16-bit white", rgb16, 16, 16, 0xFFFFFFFF, 0xFFFF},
      {"16-bit grey C0", rgb16, 16, 16, 0xFFC0C0C0, (0x18u << 11) | (0x30u << 5) | 0x18u},
      {"15-bit navy", rgb15, 15, 16, 0xFF000080, 0x10},
      {"30-bit white", rgb30, 30, 32, 0xFFFFFFFF, 0x3FFFFFFF},
      {"30-bit grey C0 widened", rgb30, 30, 32, 0xFFC0C0C0,
       (0x303u << 20) | (0x303u << 10) | 0x303u},
      {"30-bit black", rgb30, 30, 32, 0xFF000000, 0},
  };
  for (const LayoutCase& c : cases) {
    const PixelLayout layout = PixelLayout::of(c.visual, c.depth, c.bits_per_pixel);
    EXPECT_EQ(layout.value_of(c.argb), c.value) << c.name;
  }
}

TEST(PixelLayout, CopiesOurPixelsOnlyWhereTheyAreTheVisualsOwn) {
  EXPECT_TRUE(PixelLayout::of(visual_with(0xFF0000, 0xFF00, 0xFF), 24, 32).is_native());
  // Same depth and size as the native case, so the swapped masks alone must rule out copying.
  EXPECT_FALSE(PixelLayout::of(visual_with(0xFF, 0xFF00, 0xFF0000), 24, 32).is_native());
  EXPECT_FALSE(PixelLayout::of(visual_with(0xF800, 0x07E0, 0x001F), 16, 16).is_native());
}

}  // namespace
}  // namespace platform::x11
