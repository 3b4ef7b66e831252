// Placing a top-level window: centred over its owner, or over the screen when it has none, and
// kept on the screen.
#pragma once

#include "platform/types.h"

namespace platform {

// Where a window of the given outer size goes; screen coordinates.
RECT centred_rect(HWND owner, int width, int height);
// Moves the window there, keeping its size.
void centre_window_over(HWND window, HWND owner);

}  // namespace platform
