/*
 * Centres a window on its owner's rectangle, or on the whole screen when the owner is null or no
 * longer a window, then moves it there at its present size.
 */
#include "user/window_placement.h"

#include <algorithm>

#include "platform/user.h"
#include "user/user_state.h"

namespace platform {

RECT centred_rect(HWND owner, int width, int height) {
  const ScreenMetrics& screen = UserState::current().metrics();
  RECT area{0, 0, screen.width, screen.height};
  if (owner && IsWindow(owner))
    GetWindowRect(owner, &area);
  // The max keeps clamp's upper bound from dropping below 0: 700 wide on a 640 screen gives x = 0.
  const int x = std::clamp(area.left + (area.right - area.left - width) / 2, 0,
                           std::max(0, screen.width - width));
  const int y = std::clamp(area.top + (area.bottom - area.top - height) / 2, 0,
                           std::max(0, screen.height - height));
  return RECT{x, y, x + width, y + height};
}

void centre_window_over(HWND window, HWND owner) {
  RECT now;
  GetWindowRect(window, &now);
  const RECT at = centred_rect(owner, now.right - now.left, now.bottom - now.top);
  MoveWindow(window, at.left, at.top, at.right - at.left, at.bottom - at.top, TRUE);
}

}  // namespace platform
