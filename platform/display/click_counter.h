// Counting clicks as the classic desktop did: the second press of a quick series (within the
// double-click time and a few pixels of the first, same button and window) is a double-click,
// and the one after it starts a new series, so a third click is a plain click again.
#pragma once

#include <cstdint>

#include "display/backend.h"

namespace platform {

inline constexpr int kDoubleClickMs = 500;  // the longest time between the clicks of a double-click

class ClickCounter {
 public:
  explicit ClickCounter(int double_click_ms) : double_click_ms_(double_click_ms) {}

  // A press at (x, y) of `window` at `time_ms` (the input event's own time stamp): 2 for a
  // double-click, else 1.
  int press(DisplayWindowId window, int button, int x, int y, std::uint32_t time_ms);
  // Forgets the series (the window went away, or a press that was not the user's).
  void reset() { open_ = false; }

  static constexpr int kSlop = 2;  // how far, in logical pixels, the second press may be

 private:
  int double_click_ms_;
  bool open_ = false;  // a first click waits for its second
  DisplayWindowId window_ = 0;
  int button_ = 0;
  int x_ = 0;
  int y_ = 0;
  std::uint32_t time_ms_ = 0;
};

}  // namespace platform
