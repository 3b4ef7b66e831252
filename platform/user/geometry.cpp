/*
 * Works out where windows lie, on the screen and within their top-level window. A child's rect is
 * relative to its parent's client area, so screen_window_rect and screen_client_rect call each
 * other up the parent chain. The climb ends at a window that is no child, or whose parent is gone,
 * and takes its rect as it stands.
 */
#include "user/geometry.h"

#include "gdi/gdi_state.h"
#include "platform/styles.h"
#include "user/window_manager.h"

namespace platform {

Rect to_rect(const RECT& r) {
  return {r.left, r.top, r.right, r.bottom};
}
RECT to_RECT(const Rect& r) {
  return {r.left, r.top, r.right, r.bottom};
}

Rect screen_window_rect(Window& w) {
  if (!w.is_child())
    return w.rect;
  Window* parent = window(w.parent);
  if (parent == nullptr)
    return w.rect;
  Rect client = screen_client_rect(*parent);
  return w.rect.offset(client.left, client.top);
}

Rect screen_client_rect(Window& w) {
  Rect outer = screen_window_rect(w);
  FrameInsets in = frame_insets(w.style, gdi::GdiState::current().frame_metrics());
  return {outer.left + in.left, outer.top + in.top, outer.right - in.right,
          outer.bottom - in.bottom};
}

HWND top_level_of(HWND hwnd) {
  Window* w = window(hwnd);
  while (w != nullptr && w->is_child())
    w = window(w->parent);
  return w ? w->handle : HWND();
}

Rect window_rect_in_top_level(HWND hwnd) {
  Window* w = window(hwnd);
  if (w == nullptr)
    return {};
  Window* top = window(top_level_of(hwnd));
  Rect r = screen_window_rect(*w);
  // Moves the origin to the top-level window's outer corner: with that at (100, 50), a screen
  // position of (130, 90) becomes (30, 40).
  return r.offset(-top->rect.left, -top->rect.top);
}

Rect client_rect_in_top_level(HWND hwnd) {
  Window* w = window(hwnd);
  if (w == nullptr)
    return {};
  Window* top = window(top_level_of(hwnd));
  Rect r = screen_client_rect(*w);
  return r.offset(-top->rect.left, -top->rect.top);
}

}  // namespace platform

using namespace platform;

void AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
  if (rect == nullptr)
    return;
  const gdi::FrameMetrics& metrics = gdi::GdiState::current().frame_metrics();
  const FrameInsets in = frame_insets(style, metrics);
  rect->left -= in.left;
  // A menu bar is reckoned as high as a caption.
  rect->top -= in.top + (menu ? metrics.caption_height : 0);
  rect->right += in.right;
  rect->bottom += in.bottom;
}
