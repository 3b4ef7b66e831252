// The shell's committed icon and button faces decode, and look like what they stand for.
#include "gdi/image_decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using platform::gdi::decode_bmp;
using platform::gdi::decode_ico;
using platform::gdi::DecodedImage;

// Reads the committed images from the source tree, decodes them and checks sizes and pixel
// properties instead of comparing against stored copies. The button tests go through face, which
// loads and decodes; bevel_slope then sums brightness along the edges, and its sign tells a raised
// face from a sunken one. The icon test decodes its file directly and looks at alpha.
std::vector<unsigned char> resource_bytes(const std::string& name) {
  std::ifstream in(std::string(TEST_SOURCE_DIR) + "/resources/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// GoogleTest's ASSERT macros need a function returning void, so failures here are recorded with
// EXPECT and the caller goes on with an empty image.
DecodedImage face(const std::string& name) {
  const auto bytes = resource_bytes(name);
  EXPECT_FALSE(bytes.empty()) << name;
  const auto image = decode_bmp(bytes);
  EXPECT_TRUE(image.has_value()) << name;
  return image.value_or(DecodedImage{});
}

std::uint32_t pixel(const DecodedImage& image, int x, int y) {
  // Pixels lie row by row from the top; in a 32-wide image (16, 16) is index 528. An index past
  // the end makes at() throw.
  return image.pixels.at(static_cast<std::size_t>(y) * image.width + x);
}

// Alpha is left out, so the sum runs from 0 for black to 765 for white.
int brightness(std::uint32_t argb) {
  return ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF);
}

// Mean brightness of the bevel's top and left lines minus that of its bottom and right lines,
// one pixel inside the frame: positive for a raised face, negative for a sunken one.
int bevel_slope(const DecodedImage& image) {
  // These are sums, not means. Both sides add the same number of pixels (38 each for a 24 by 22
  // face), so the sign is the same.
  int top_left = 0;
  int bottom_right = 0;
  // Starting at 2 and stopping before width - 2 leaves out the bevel's corners, such as the bottom
  // left one, which belongs to a line of either side.
  for (int x = 2; x < image.width - 2; ++x) {
    top_left += brightness(pixel(image, x, 1));
    bottom_right += brightness(pixel(image, x, image.height - 2));
  }
  for (int y = 2; y < image.height - 2; ++y) {
    top_left += brightness(pixel(image, 1, y));
    bottom_right += brightness(pixel(image, image.width - 2, y));
  }
  return top_left - bottom_right;
}

TEST(ResourceImages, ButtonFacesAreTwentyFourByTwentyTwo) {
  for (const char* name : {"browsenormal.bmp", "browse2normal.bmp", "browse2pushed.bmp",
                           "launch1normal.bmp", "launch1pushed.bmp"}) {
    SCOPED_TRACE(name);
    const DecodedImage image = face(name);
    EXPECT_EQ(image.width, 24);
    EXPECT_EQ(image.height, 22);
  }
}

TEST(ResourceImages, NormalFacesAreRaisedAndPushedFacesSunken) {
  for (const char* button : {"browse2", "launch1"}) {
    SCOPED_TRACE(button);
    const DecodedImage normal = face(std::string(button) + "normal.bmp");
    const DecodedImage pushed = face(std::string(button) + "pushed.bmp");
    ASSERT_EQ(normal.pixels.size(), pushed.pixels.size());
    EXPECT_NE(normal.pixels, pushed.pixels);
    // Both comparisons are strict, so a flat face with slope 0 passes as neither raised nor
    // sunken.
    EXPECT_GT(bevel_slope(normal), 0);
    EXPECT_LT(bevel_slope(pushed), 0);
  }
}

TEST(ResourceImages, ShellIconIsThirtyTwoSquareWithTransparentCorners) {
  const auto icon = decode_ico(resource_bytes("shell.ico"));
  ASSERT_TRUE(icon.has_value());
  EXPECT_EQ(icon->width, 32);
  EXPECT_EQ(icon->height, 32);
  for (const auto& [x, y] :
       {std::pair{0, 0}, std::pair{31, 0}, std::pair{0, 31}, std::pair{31, 31}}) {
    EXPECT_EQ(pixel(*icon, x, y) >> 24, 0u) << x << "," << y;
  }
  EXPECT_EQ(pixel(*icon, 16, 16) >> 24, 0xFFu);
  // This counts the pixels that differ from the centre one, not the number of different colours.
  const auto distinct = std::count_if(icon->pixels.begin(), icon->pixels.end(),
                                      [&](auto p) { return p != icon->pixels[16 * 32 + 16]; });
  EXPECT_GT(distinct, 0);
}

}  // namespace
