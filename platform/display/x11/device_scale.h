// Logical pixels, which the window system works in, and the X server's own pixels. At scale N a
// logical pixel is shown as an N x N block: windows are placed and sized N times larger, and
// pointer positions are divided by N. Every conversion between the two happens here.
#pragma once

#include <X11/Xlib.h>

#include "display/scale.h"
#include "gdi/surface.h"

namespace platform::x11 {

class DeviceScale {
 public:
  explicit DeviceScale(int factor) : factor_(factor) {}

  int factor() const { return factor_; }

  int to_device(int logical) const { return logical * factor_; }
  Rect to_device(const Rect& logical) const { return scale_rect(logical, factor_); }
  // A window's width or height on the server, which has no empty windows.
  unsigned device_extent(int logical) const {
    return static_cast<unsigned>(logical > 0 ? logical * factor_ : 1);
  }
  // A window's rectangle on the server: its corner scaled, its extents as device_extent().
  Rect device_window(const Rect& logical) const {
    const int left = to_device(logical.left), top = to_device(logical.top);
    return {left, top, left + static_cast<int>(device_extent(logical.width())),
            top + static_cast<int>(device_extent(logical.height()))};
  }

  // The logical pixel a device pixel lies in. Rounded down, so that a point just left of or
  // above a window (a press outside a popup holding the pointer) stays outside it.
  int to_logical(int device) const {
    const int quotient = device / factor_;
    return device % factor_ < 0 ? quotient - 1 : quotient;
  }

  // A pointer event with its positions in the window and on the screen in logical pixels.
  template <typename PointerEvent>
  PointerEvent logical_event(PointerEvent event) const {
    event.x = to_logical(event.x);
    event.y = to_logical(event.y);
    event.x_root = to_logical(event.x_root);
    event.y_root = to_logical(event.y_root);
    return event;
  }

 private:
  int factor_;
};

}  // namespace platform::x11
