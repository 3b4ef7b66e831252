// What every built-in control needs: its style and id, telling its parent, its own text as the
// window system stores it, the mouse point in a message, and a paint request as a canvas.
#pragma once

#include <string>

#include "gdi/canvas.h"
#include "gdi/painter.h"
#include "platform/user.h"
#include "user/services.h"

namespace platform::controls {

DWORD style_of(HWND hwnd);
bool has_style(HWND hwnd, DWORD bits);

// WM_COMMAND to the parent: wParam the control id, lParam MAKELPARAM(control, code).
void notify_parent(HWND hwnd, WORD code);

// The text the window system keeps for the window (set by CreateWindow and WM_SETTEXT).
std::string stored_text(HWND hwnd);

// The client rectangle, origin 0, 0.
Rect client_rect(HWND hwnd);

// Mouse coordinates of a mouse message: signed, so a captured mouse may lie left of or above the
// window.
POINT mouse_point(LPARAM lParam);

bool key_down(int virtual_key);  // Shift, Ctrl, ...

const gdi::Painter& painter_for(HWND hwnd);

// Repaints the whole window at the next paint.
void repaint(HWND hwnd);

// One WM_PAINT: BeginPaint on construction, EndPaint on destruction.
class PaintScope {
 public:
  explicit PaintScope(HWND hwnd);
  ~PaintScope();
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;

  HDC hdc() const { return paint_.hdc; }
  const gdi::Canvas& canvas() const { return canvas_; }

 private:
  HWND hwnd_;
  PAINTSTRUCT paint_;
  gdi::Canvas canvas_;
};

}  // namespace platform::controls
