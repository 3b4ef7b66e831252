// Logical pixels against a compositor's surface units and buffer pixels, at an app scale N and
// the output's buffer scale.
#include <gtest/gtest.h>

#include "display/wayland/input_state.h"

namespace platform::wayland {
namespace {

// Checks the conversions of Scale{app, buffer}: a logical length times app gives buffer pixels,
// and dividing by buffer gives surface units. Sizes round up so that the content fits, while
// positions round down, below zero as well.
TEST(WaylandScale, SizesRoundUpToWholeSurfaceUnitsAndBuffersArePadded) {
  const struct {
    int app, buffer, logical, surface, buffer_pixels;
  } cases[] = {
      {1, 1, 254, 254, 254}, {2, 1, 254, 508, 508}, {2, 2, 254, 254, 508},
      {1, 2, 254, 127, 254}, {1, 2, 63, 32, 64},    {3, 2, 63, 95, 190},
  };
  for (const auto& c : cases) {
    // In the last row 63 * 3 = 189 pixels are 94.5 surface units, rounded up to 95; the buffer is
    // then 95 * 2 = 190, one pixel more than needed.
    const Scale scale{c.app, c.buffer};
    EXPECT_EQ(scale.surface_size(c.logical), c.surface) << c.app << "/" << c.buffer;
    EXPECT_EQ(scale.buffer_size(c.logical), c.buffer_pixels) << c.app << "/" << c.buffer;
    EXPECT_GE(scale.buffer_size(c.logical), c.logical * c.app) << "room for every block";
  }
}

TEST(WaylandScale, PositionsRoundDownEvenLeftOfTheOwner) {
  const Scale scale{3, 2};
  EXPECT_EQ(scale.to_surface(0), 0);
  EXPECT_EQ(scale.to_surface(5), 7);    // 7.5
  EXPECT_EQ(scale.to_surface(-5), -8);  // -7.5
}

TEST(WaylandScale, PointerPositionsComeBackInLogicalPixels) {
  EXPECT_EQ((Scale{2, 1}).to_logical(wl_fixed_from_double(101.5)), 50);
  EXPECT_EQ((Scale{2, 2}).to_logical(wl_fixed_from_double(50.75)), 50);
  EXPECT_EQ((Scale{1, 2}).to_logical(wl_fixed_from_double(25.5)), 51);
  // -0.5 * 2 / 3 is about -0.33 and has to give -1; truncation would give 0, a position inside the
  // window.
  EXPECT_EQ((Scale{3, 2}).to_logical(wl_fixed_from_double(-0.5)), -1);
}

}  // namespace
}  // namespace platform::wayland
