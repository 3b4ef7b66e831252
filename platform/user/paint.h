// Painting: which windows need it, the paint pass, and showing finished pixels.
//
// Invalidating marks a window; when the queue is empty the loop paints every marked window of a
// top-level window in tree order (a parent before its children, since a parent's background
// covers them), the frame and caption first, then presents to the display the part of the
// top-level surface it painted: the smallest rectangle holding every window painted (and every
// drawing through GetDC since the last present), the whole surface when the frame was painted.
#pragma once

#include "gdi/canvas.h"
#include "user/window.h"

namespace platform {

void invalidate_window(Window& w, bool erase);
void paint_top_level(Window& top);
// Paints every top-level window that needs it and presents what changed.
void paint_all();
bool paint_pending();
void update_display_icon(Window& top);
// The canvas for a window's client area (or whole window), clipped by its ancestors' clients.
gdi::Canvas window_canvas(Window& w, bool client_only);

}  // namespace platform
