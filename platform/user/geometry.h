// Where a window's parts lie: frames, client areas and coordinates.
#pragma once

#include "display/backend.h"
#include "gdi/frame_geometry.h"
#include "gdi/surface.h"
#include "user/window.h"

namespace platform {

// The frame around a top-level window's client area, from its style (see gdi/frame_geometry.h).
using gdi::frame_insets;
using gdi::FrameInsets;
using gdi::kDialogFrameWidth;

Rect to_rect(const RECT& r);
RECT to_RECT(const Rect& r);

// The screen rectangle of a window's client area, and of its outer edges.
Rect screen_client_rect(Window& w);
Rect screen_window_rect(Window& w);

}  // namespace platform
