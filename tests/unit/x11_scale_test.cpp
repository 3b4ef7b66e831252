// The X11 back end's scale: which one the desktop asks for, and logical pixels against the
// server's own.
// gtest first: Xlib's headers define macros (None, Bool) that its own names would collide with.
#include <gtest/gtest.h>

#include <optional>

#include "display/x11/desktop_scale.h"
#include "display/x11/device_scale.h"

namespace platform::x11 {
namespace {

// Covers two halves of scaling: picking a whole-number factor from the user's choice, GDK_SCALE
// and the X resources, and converting coordinates by that factor. The tables feed plain strings
// and numbers to the functions, so no display or environment variable is involved. Conversion to
// logical pixels rounds down, conversion to device pixels multiplies.
TEST(DesktopScale, XftDpiOverNinetySixRoundedDown) {
  // The result is dpi / 96 without its fraction, held between 1 and 8: 287.9 gives 2, 72 gives 1
  // and 4000 gives 8 instead of 41. A missing or unreadable dpi yields nullopt, which differs from
  // a real answer of 1.
  const struct {
    const char* resources;
    std::optional<int> scale;
  } cases[] = {
      {"Xft.dpi:\t192\n", 2},
      {"Xft.dpi: 96\n", 1},
      {"Xft.dpi:\t144\n", 1},
      {"Xft.dpi:\t287.9\n", 2},
      {"Xft.dpi:\t288\n", 3},
      {"Xft.dpi:\t72\n", 1},
      {"Xft.dpi:\t4000\n", 8},
      {"Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 2},
      {"*dpi:\t192\n", 2},
      {"Xcursor.size:\t48\n", std::nullopt},
      {"Xft.dpi:\thigh\n", std::nullopt},
      {"Xft.dpi:\n", std::nullopt},
      {"", std::nullopt},
      {nullptr, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scale_of_resources(c.resources), c.scale)
        << (c.resources != nullptr ? c.resources : "(no resources)");
  }
}

TEST(DesktopScale, TheUsersChoiceThenGdkScaleThenXftDpi) {
  // Asks for scale 2, so a row with another result shows that an earlier source won.
  const char* const dpi_192 = "Xft.dpi:\t192\n";
  const struct {
    std::optional<int> user;
    const char* gdk_scale;
    const char* resources;
    int scale;
  } cases[] = {
      {3, "2", dpi_192, 3},
      {1, nullptr, dpi_192, 1},
      {std::nullopt, "3", dpi_192, 3},
      {std::nullopt, "1", dpi_192, 1},
      {std::nullopt, "1.5", dpi_192, 2},  // not a whole number: the desktop's dpi counts
      {std::nullopt, "0", nullptr, 1},
      {std::nullopt, nullptr, dpi_192, 2},
      {std::nullopt, nullptr, "Xft.dpi:\t384\n", 4},
      {std::nullopt, nullptr, nullptr, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(choose_scale(c.user, c.gdk_scale, c.resources), c.scale)
        << "user " << c.user.value_or(0) << ", GDK_SCALE " << (c.gdk_scale ? c.gdk_scale : "unset")
        << ", " << (c.resources ? c.resources : "no resources");
  }
}

TEST(DeviceScale, ADevicePixelBelongsToTheLogicalPixelItLiesIn) {
  // Division must round towards minus infinity. At factor 2, device -3 is -1.5 and belongs to
  // logical -2; C++ integer division would give -1, and would turn -1 into 0, the first pixel
  // inside.
  const struct {
    int factor;
    int device;
    int logical;
  } cases[] = {
      {1, 7, 7},     {1, -7, -7}, {2, 0, 0},   {2, 1, 0},   {2, 2, 1},
      {2, 507, 253}, {2, -1, -1}, {2, -2, -1}, {2, -3, -2}, {3, 8, 2},
      {3, -1, -1},   {3, -3, -1}, {3, -4, -2}, {8, 63, 7},  {8, -63, -8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DeviceScale(c.factor).to_logical(c.device), c.logical)
        << c.device << " at scale " << c.factor;
  }
}

TEST(DeviceScale, WindowsAreNTimesTheirLogicalRectangles) {
  const DeviceScale scale(3);
  EXPECT_EQ(scale.to_device(Rect{10, 20, 264, 82}), (Rect{30, 60, 792, 246}));
  // A rectangle's zero width stays 0 here; the minimum of 1 belongs to device_extent alone.
  EXPECT_EQ(scale.to_device(Rect{-5, -1, 0, 2}), (Rect{-15, -3, 0, 6}));
  EXPECT_EQ(scale.device_extent(254), 762u);
  EXPECT_EQ(scale.device_extent(0), 1u);  // X has no empty windows
  EXPECT_EQ(scale.device_extent(-4), 1u);
}

TEST(DeviceScale, PointerEventsArriveInLogicalPixels) {
  // Odd values make the rounding visible: 201 becomes 100 and 1001 becomes 500. The button is not
  // a coordinate and must pass through unscaled.
  XButtonEvent press{};
  press.x = 201;
  press.y = -1;
  press.x_root = 1001;
  press.y_root = 40;
  press.button = Button1;
  const XButtonEvent logical = DeviceScale(2).logical_event(press);
  EXPECT_EQ(logical.x, 100);
  EXPECT_EQ(logical.y, -1);  // just above the window stays outside it
  EXPECT_EQ(logical.x_root, 500);
  EXPECT_EQ(logical.y_root, 20);
  EXPECT_EQ(logical.button, static_cast<unsigned>(Button1));

  XMotionEvent motion{};
  motion.x = 5;
  motion.y = 6;
  motion.x_root = 7;
  motion.y_root = 8;
  // Motion events go through their own overload; factor 1 must leave all four coordinates as they
  // were.
  const XMotionEvent same = DeviceScale(1).logical_event(motion);
  EXPECT_EQ(same.x, 5);
  EXPECT_EQ(same.y, 6);
  EXPECT_EQ(same.x_root, 7);
  EXPECT_EQ(same.y_root, 8);
}

}  // namespace
}  // namespace platform::x11
