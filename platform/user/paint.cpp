/*
 * Turns marks on windows into pixels on the display. invalidate_window sets flags on a window and
 * its top-level window; paint_top_level later draws the frame, sends WM_PAINT down the tree and
 * presents the area gathered in unpresented. Drawing through BeginPaint or GetDC goes to the
 * top-level window's surface and joins that area when the DC is released. Handlers run in the
 * middle of a pass and may destroy windows, so pointers are looked up again from their handles
 * after each SendMessage.
 */
#include "user/paint.h"

#include "gdi/gdi_state.h"
#include "gdi/painter.h"
#include "platform/win16.h"
#include "user/geometry.h"
#include "user/user_state.h"
#include "user/window_manager.h"

namespace platform {

namespace {

Window* top_of(Window& w) {
  return window(top_level_of(w.handle));
}

// The part of its top-level surface a window (or its client area) can have drawn on: what its
// canvas is clipped to.
Rect drawable_part(Window& w, bool client_only) {
  return window_canvas(w, client_only).clip;
}

// Notes that `w` drew on its top-level surface, for the next present.
void note_painted(Window& w, bool client_only) {
  if (Window* top = top_of(w))
    top->unpresented = top->unpresented.united(drawable_part(w, client_only));
}

void paint_frame(Window& top) {
  const auto& p = gdi::painter(look_of(top.handle));
  gdi::Canvas c = gdi::Canvas::whole(top.surface);
  gdi::PartState state;
  state.active = windows().active() == top.handle;
  Rect r{0, 0, top.rect.width(), top.rect.height()};
  p.window_frame(c, r, top.style, top.text, (top.style & WS_SYSMENU) != 0, state);
  top.frame_dirty = false;
  top.unpresented = top.surface.bounds();
}

// A repaint forces both marks on the window's children, and so on down the tree. A hidden window
// keeps its marks, and its whole subtree is skipped.
void paint_tree(HWND hwnd, bool parent_repainted) {
  Window* w = window(hwnd);
  if (w == nullptr || !w->visible())
    return;
  if (parent_repainted) {
    w->needs_paint = true;
    w->needs_erase = true;
  }
  const bool repaint = w->needs_paint;
  if (repaint) {
    SendMessage(hwnd, WM_PAINT, 0, 0);
    if ((w = window(hwnd)) == nullptr)
      return;
    // Cleared here as well as in BeginPaint, since a handler that never calls it would get
    // WM_PAINT again on every pass.
    w->needs_paint = false;
    w->needs_erase = false;
    note_painted(*w, false);
  }
  // A copy, because a child's handler may add or remove children during the walk.
  std::vector<HWND> children = w->children;
  for (HWND c : children)
    paint_tree(c, repaint);
}

}  // namespace

void invalidate_window(Window& w, bool erase) {
  w.needs_paint = true;
  // An erase asked for earlier survives a later call with erase false.
  w.needs_erase = w.needs_erase || erase;
  if (Window* top = top_of(w))
    top->tree_dirty = true;
}

// The origin stays at the window's own corner even where the clip cuts that corner off: a child 50
// wide at x = -5 keeps origin -5, while its clip runs from 0 to 45.
gdi::Canvas window_canvas(Window& w, bool client_only) {
  Window* top = top_of(w);
  Rect own = client_only ? client_rect_in_top_level(w.handle) : window_rect_in_top_level(w.handle);
  Rect clip = own.intersect(top->surface.bounds());
  for (Window* a = window(w.parent); a != nullptr; a = window(a->parent)) {
    clip = clip.intersect(client_rect_in_top_level(a->handle));
  }
  return gdi::Canvas{&top->surface, own.left, own.top, clip};
}

void paint_top_level(Window& top) {
  if (!top.visible())
    return;
  if (top.frame_dirty)
    paint_frame(top);
  // Cleared before the walk, so that an invalidation made by a handler during it sets the flag
  // again and paint_pending reports another pass.
  top.tree_dirty = false;
  paint_tree(top.handle, false);
  if (Window* t = window(top.handle); t && !t->unpresented.empty()) {
    const Rect painted = t->unpresented;
    t->unpresented = {};
    UserState::current().display().present(t->handle.value, t->surface, painted);
  }
}

bool paint_pending() {
  for (HWND h : windows().top_levels()) {
    Window* t = window(h);
    if (t && t->visible() && (t->frame_dirty || !t->unpresented.empty() || t->tree_dirty))
      return true;
  }
  return false;
}

void paint_all() {
  for (HWND h : windows().top_levels()) {
    if (Window* t = window(h))
      paint_top_level(*t);
  }
}

void update_display_icon(Window& top) {
  if (!top.on_display)
    return;
  const Surface* icon = gdi::GdiState::current().icon_surface(top.window_class->icon);
  UserState::current().display().set_icon(top.handle.value, icon ? *icon : Surface());
}

}  // namespace platform

using namespace platform;

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  Window* w = window(hwnd);
  if (w == nullptr || paint == nullptr)
    return HDC();
  gdi::Canvas canvas = window_canvas(*w, true);
  HDC hdc = gdi::GdiState::current().create_window_dc(canvas);
  paint->hdc = hdc;
  Rect client = screen_client_rect(*w);
  paint->rcPaint = {0, 0, client.width(), client.height()};
  paint->fErase = TRUE;
  // fErase stays TRUE when WM_ERASEBKGND returns 0, which leaves the background to the caller.
  if (w->needs_erase) {
    w->needs_erase = false;
    paint->fErase = SendMessage(hwnd, WM_ERASEBKGND, hdc.value, 0) ? FALSE : TRUE;
  }
  if ((w = window(hwnd)) != nullptr)
    w->needs_paint = false;
  return hdc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (paint == nullptr)
    return;
  gdi::GdiState::current().release_window_dc(paint->hdc);
  if (Window* w = window(hwnd))
    note_painted(*w, true);
}

HDC GetDC(HWND hwnd) {
  Window* w = window(hwnd);
  if (w == nullptr)
    return HDC();
  return gdi::GdiState::current().create_window_dc(window_canvas(*w, true));
}

// What was drawn is not tracked, so the whole visible part of the client area counts as painted
// and waits for the next present.
int ReleaseDC(HWND hwnd, HDC hdc) {
  gdi::GdiState::current().release_window_dc(hdc);
  if (Window* w = window(hwnd))
    note_painted(*w, true);
  return 1;
}

void InvalidateRect(HWND hwnd, const RECT*, BOOL erase) {
  if (Window* w = window(hwnd))
    invalidate_window(*w, erase != FALSE);
}

// Paints the whole top-level window at once, whichever of its windows hwnd is.
void UpdateWindow(HWND hwnd) {
  if (Window* top = window(top_level_of(hwnd)))
    paint_top_level(*top);
}
