// The scale every real back end shares: which RIVERODUZU_SCALE values count, and logical pixels
// presented as N x N blocks, only inside the dirty part.
#include <gtest/gtest.h>

#include <vector>

#include "display/scale.h"

namespace platform {
namespace {

TEST(Scale, OnlyWholeNumbersFromOneToEightCount) {
  const struct {
    const char* text;
    std::optional<int> scale;
  } cases[] = {
      {"1", 1},
      {"2", 2},
      {"8", 8},
      {"0", std::nullopt},
      {"9", std::nullopt},
      {"", std::nullopt},
      {"1.5", std::nullopt},
      {"2 ", std::nullopt},
      {" 2", std::nullopt},
      {"+2", std::nullopt},
      {"-1", std::nullopt},
      {"02", std::nullopt},
      {"two", std::nullopt},
      {"10", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_scale(c.text), c.scale) << '"' << c.text << '"';
  }
}

TEST(Scale, AnInvalidValueIsIgnoredWithOneLine) {
  setenv("RIVERODUZU_SCALE", "1.5", 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(scale_from_environment("probe"), std::nullopt);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "probe: RIVERODUZU_SCALE=\"1.5\" is not a whole number from 1 to 8; ignored\n");
  setenv("RIVERODUZU_SCALE", "3", 1);
  EXPECT_EQ(scale_from_environment("probe"), 3);
  unsetenv("RIVERODUZU_SCALE");
  EXPECT_EQ(scale_from_environment("probe"), std::nullopt);
}

// A 3 x 2 surface with a distinct pixel at each place.
Surface numbered_surface() {
  Surface s(3, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      s.set(x, y, static_cast<Pixel>(10 * y + x + 1));
    }
  }
  return s;
}

TEST(Scale, EachLogicalPixelBecomesABlock) {
  const Surface source = numbered_surface();
  const int n = 2;
  const int stride = source.width() * n + 1;  // rows may be wider than the picture
  std::vector<Pixel> buffer(static_cast<std::size_t>(stride) * source.height() * n, 0);
  Rect written = scale_into(source, source.bounds(), n, buffer.data(), stride);
  EXPECT_EQ(written, (Rect{0, 0, 6, 4}));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(buffer[y * stride + x], source.at(x / n, y / n)) << x << "," << y;
    }
    EXPECT_EQ(buffer[y * stride + 6], 0u) << "past the row, at " << y;
  }
}

TEST(Scale, OnlyTheDirtyPartIsWrittenAndItIsClipped) {
  const Surface source = numbered_surface();
  const int n = 3;
  const int stride = source.width() * n;
  std::vector<Pixel> buffer(static_cast<std::size_t>(stride) * source.height() * n, 0);
  // The dirty part reaches past the surface: only (1,1)..(2,1) are inside.
  Rect written = scale_into(source, Rect{1, 1, 9, 9}, n, buffer.data(), stride);
  EXPECT_EQ(written, (Rect{3, 3, 9, 6}));
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 9; ++x) {
      const bool inside = x >= 3 && y >= 3;
      EXPECT_EQ(buffer[y * stride + x], inside ? source.at(x / n, y / n) : 0u) << x << "," << y;
    }
  }
  EXPECT_EQ(scale_into(source, Rect{5, 5, 9, 9}, n, buffer.data(), stride), Rect{});
}

}  // namespace
}  // namespace platform
