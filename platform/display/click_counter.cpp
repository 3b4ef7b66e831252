/*
 * Compares each press with the stored first press to tell single from double clicks.
 */
#include "display/click_counter.h"

#include <cstdlib>

namespace platform {

int ClickCounter::press(DisplayWindowId window, int button, int x, int y, std::uint32_t time_ms) {
  // Unsigned difference: time stamps wrap around after 49 days.
  const bool second = open_ && window == window_ && button == button_ &&
                      time_ms - time_ms_ <= static_cast<std::uint32_t>(double_click_ms_) &&
                      std::abs(x - x_) <= kSlop && std::abs(y - y_) <= kSlop;
  if (second) {
    open_ = false;
    return 2;
  }
  // A press that fails the test replaces the stored one, so it can itself begin a double-click.
  open_ = true;
  window_ = window;
  button_ = button;
  x_ = x;
  y_ = y;
  time_ms_ = time_ms;
  return 1;
}

}  // namespace platform
