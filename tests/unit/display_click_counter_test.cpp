// Clicks counted as the classic desktop did, from the input events' own time stamps.
#include <gtest/gtest.h>

#include "display/click_counter.h"

namespace platform {
namespace {

struct Press {
  DisplayWindowId window;
  int button;
  int x;
  int y;
  std::uint32_t time_ms;
  int clicks;  // expected
};

void expect_series(const std::vector<Press>& presses) {
  ClickCounter counter(500);
  for (std::size_t i = 0; i < presses.size(); ++i) {
    const Press& p = presses[i];
    EXPECT_EQ(counter.press(p.window, p.button, p.x, p.y, p.time_ms), p.clicks) << "press " << i;
  }
}

TEST(ClickCounter, EverySecondQuickClickIsADoubleClick) {
  expect_series({{1, 1, 10, 10, 1000, 1},
                 {1, 1, 10, 10, 1200, 2},
                 {1, 1, 10, 10, 1300, 1},
                 {1, 1, 10, 10, 1400, 2}});
}

TEST(ClickCounter, ASecondClickTooLateFarOrElsewhereStartsAgain) {
  expect_series({{1, 1, 10, 10, 1000, 1},
                 {1, 1, 10, 10, 1501, 1},  // too late
                 {1, 1, 13, 10, 1600, 1},  // three pixels away
                 {1, 1, 15, 12, 1700, 2},  // two away in each direction
                 {1, 1, 15, 12, 1800, 1},
                 {2, 1, 15, 12, 1900, 1},    // another window
                 {2, 3, 15, 12, 1950, 1},    // another button
                 {2, 3, 15, 12, 2450, 2}});  // just in time
}

TEST(ClickCounter, TimeStampsThatWrapAroundStillCount) {
  expect_series({{1, 1, 0, 0, 0xFFFFFF00u, 1}, {1, 1, 0, 0, 0x00000010u, 2}});
}

TEST(ClickCounter, AResetForgetsTheFirstClick) {
  ClickCounter counter(500);
  EXPECT_EQ(counter.press(1, 1, 0, 0, 100), 1);
  counter.reset();
  EXPECT_EQ(counter.press(1, 1, 0, 0, 200), 1);
}

}  // namespace
}  // namespace platform
