// Where a window's parts lie: frames, client areas and coordinates.
#pragma once

#include "display/backend.h"
#include "gdi/surface.h"
#include "user/window.h"

namespace platform {

struct Insets {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The frame and caption around a top-level window's client area, from its style: a caption
// (WS_CAPTION) is `caption_height` high including the border line above it, with one border width
// on the other sides; DS_MODALFRAME adds a dialog frame; WS_BORDER alone is one border width.
Insets frame_insets(DWORD style, const ScreenMetrics& metrics);
constexpr int kDialogFrameWidth = 4;

Rect to_rect(const RECT& r);
RECT to_RECT(const Rect& r);

// The screen rectangle of a window's client area, and of its outer edges.
Rect screen_client_rect(Window& w);
Rect screen_window_rect(Window& w);

}  // namespace platform
