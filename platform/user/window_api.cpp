// Creating, destroying and querying windows and window classes.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "gdi/text.h"
#include "kernel/kernel_state.h"
#include "kernel/procedure_table.h"
#include "platform/win16.h"
#include "user/accessibility_events.h"
#include "user/geometry.h"
#include "user/message_port_link.h"
#include "user/paint.h"
#include "user/user_state.h"
#include "user/window_manager.h"
#include "user/window_title.h"

namespace platform {

void destroy_window_menus(HWND hwnd);

namespace {

// Turns a position and size into edges. Only a top-level window gets defaults: on a 1024 by 768
// screen, CW_USEDEFAULT for x and cx gives x 128, y 96, cx 512 and cy 384, so the rectangle {128,
// 96, 640, 480}. A child's numbers are taken as they are.
Rect initial_rect(const CREATESTRUCT& cs, bool child) {
  int x = cs.x, y = cs.y, cx = cs.cx, cy = cs.cy;
  if (!child) {
    const auto& m = UserState::current().metrics();
    // The default in x decides y as well, whatever y holds; cx does the same for cy below.
    if (x == CW_USEDEFAULT)
      x = m.width / 8, y = m.height / 8;
    if (cx == CW_USEDEFAULT)
      cx = m.width / 2, cy = m.height / 2;
  }
  // A negative size counts as zero, so the right and bottom edges never lie before the left and
  // top.
  return {x, y, x + std::max(cx, 0), y + std::max(cy, 0)};
}

// Needs a window that already has its handle, since the display knows it by that number. The
// surface gets the size of the whole window rectangle.
void attach_to_display(Window& w) {
  // Whether the display treats it as a popup comes from the class style, not from the window's own
  // style.
  const bool popup = (w.window_class->style & CS_SAVEBITS) != 0;
  Window* owner = window(w.owner);
  WindowPlacement placement{.rect = w.rect,
                            .owner = owner ? top_level_of(owner->handle).value : WORD(0),
                            .popup = popup,
                            .takes_input = (w.style & WS_DISABLED) == 0,
                            .resizable = (w.style & WS_THICKFRAME) != 0,
                            .minimizable = (w.style & WS_MINIMIZEBOX) != 0,
                            .maximizable = (w.style & WS_MAXIMIZEBOX) != 0};
  w.surface.resize(w.rect.width(), w.rect.height());
  w.surface.set_fine_grid(PixelGrid(UserState::current().display().scale_120ths()));
  UserState::current().display().create_window(w.handle.value, placement);
  UserState::current().display().set_title(w.handle.value, desktop_title(w));
  // DestroyWindow tells the display to drop the window only when this is set.
  w.on_display = true;
}

}  // namespace

}  // namespace platform

using namespace platform;

// Success is 1 for every class, not a number of its own. 0 means a missing name or procedure, or a
// name already taken in any letter case.
ATOM RegisterClass(const WNDCLASS* wc) {
  if (wc == nullptr || wc->lpszClassName == nullptr || wc->lpfnWndProc == nullptr)
    return 0;
  WindowClass c;
  c.name = wc->lpszClassName;
  c.style = wc->style;
  // Windows keep the procedure in the form the procedure table gives it; SetWindowLong accepts
  // only values that this table contains.
  c.procedure = KernelState::current().procedures().add_window_procedure(wc->lpfnWndProc, true);
  c.instance = wc->hInstance;
  c.icon = wc->hIcon;
  c.cursor = wc->hCursor;
  c.background = wc->hbrBackground;
  WindowClass* added = windows().add_class(std::move(c));
  return added ? 1 : 0;
}

// The instance plays no part in the search. The call fails while a window of the class still
// exists.
BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
  return className && windows().remove_class(className) ? TRUE : FALSE;
}

// The window is fully linked (handle, parent's list, display) before its procedure hears
// WM_NCCREATE, so the handlers can already use the handle. It is shown last, after both creation
// messages have succeeded.
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  WindowClass* wc = className ? windows().find_class(className) : nullptr;
  if (wc == nullptr)
    return HWND();
  const bool child = (style & WS_CHILD) != 0;
  Window* parent_window = window(parent);
  // A child must have a living parent. A top-level window may pass a null parent, but a handle
  // that names no window is refused for it too.
  if (child && parent_window == nullptr)
    return HWND();
  if (parent && parent_window == nullptr)
    return HWND();
  // A top-level window that other programs could not reach would silently lose what they send.
  if (!child && !windows().port().open())
    return HWND();

  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  cs.hwndParent = parent;
  cs.x = x, cs.y = y, cs.cx = width, cs.cy = height;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = windowName;
  cs.lpszClass = className;

  auto w = std::make_unique<Window>();
  w->window_class = wc;
  w->text = windowName ? windowName : "";
  // Visibility is held back so that ShowWindow at the end sees a change; with the bit already set
  // it would return early and neither paint nor show the window.
  w->style = style & ~WS_VISIBLE;
  w->instance = instance;
  w->procedure = wc->procedure;
  w->rect = initial_rect(cs, child);
  if (child) {
    w->parent = parent;
    // For a child the menu argument carries its control id.
    w->id = static_cast<int>(menu.value);
  } else {
    // An owner is always top-level: passing a button inside a dialog makes the dialog the owner.
    w->owner = parent_window ? top_level_of(parent) : HWND();
  }
  HWND hwnd = windows().allocate(std::move(w));
  if (!hwnd)
    return HWND();
  // The unique_ptr was moved into the manager, so the window is reached through its handle from
  // here on.
  Window& created = *windows().find(hwnd);  // just made
  if (child)
    parent_window->children.push_back(hwnd);
  if (!child)
    attach_to_display(created);

  // The CREATESTRUCT lives on this stack frame, so its address is good only during these two
  // messages. A zero from WM_NCCREATE skips WM_CREATE; that or a -1 from WM_CREATE has
  // DestroyWindow undo the links made above.
  if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
      SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return HWND();
  }
  if (style & WS_VISIBLE)
    ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

// Owned top-level windows go first, then this one hears WM_DESTROY, then its children are
// destroyed, and WM_NCDESTROY comes last. Only then are the references to the handle cleared and
// the handle released.
BOOL DestroyWindow(HWND hwnd) {
  Window* w = window(hwnd);
  if (w == nullptr)
    return FALSE;
  // A handler that destroys the window again during its own destruction gets TRUE and nothing runs
  // twice.
  if (w->destroying)
    return TRUE;
  w->destroying = true;

  if (!w->is_child()) {
    // The list is a copy, so destroying windows does not disturb the loop, and a handle that went
    // with an earlier one is skipped by the null check. Windows owned by an owned window go
    // through the recursion.
    for (HWND other : windows().top_levels()) {
      Window* o = window(other);
      if (o && o->owner == hwnd)
        DestroyWindow(other);
    }
  }
  if (w->visible())
    ShowWindow(hwnd, SW_HIDE);
  SendMessage(hwnd, WM_DESTROY, 0, 0);

  // The flag set above keeps a nested DestroyWindow from releasing the window, so the handle still
  // resolves after the message.
  w = window(hwnd);
  // Each child erases itself from the parent's list as it goes, so the loop needs its own copy.
  std::vector<HWND> children = w->children;
  for (HWND c : children)
    DestroyWindow(c);
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);

  WindowManager& wm = windows();
  w = window(hwnd);
  wm.forget_window(hwnd);
  if (Window* parent = window(w->parent))
    std::erase(parent->children, hwnd);
  if (!w->is_child() && w->on_display)
    UserState::current().display().destroy_window(hwnd.value);
  destroy_window_menus(hwnd);
  // Done after the last handler has run, so messages posted to this window from WM_DESTROY or
  // WM_NCDESTROY are dropped too.
  wm.forget_window_messages(hwnd);
  // Another top-level window may remember this one as the place to return the focus to.
  for (HWND top : wm.top_levels()) {
    if (Window* t = window(top); t && t->last_focus == hwnd)
      t->last_focus = HWND();
  }
  accessibility_events().window_destroyed(hwnd);
  // Last, because the steps above still use the window or its handle.
  wm.release(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  return window(hwnd) != nullptr ? TRUE : FALSE;
}

// Every value but SW_HIDE simply shows the window. The result is the visibility before the call,
// not success.
BOOL ShowWindow(HWND hwnd, int show) {
  Window* w = window(hwnd);
  if (w == nullptr)
    return FALSE;
  const bool was_visible = w->visible();
  const bool visible = show != SW_HIDE;
  if (visible == was_visible)
    return was_visible;
  if (visible)
    w->style |= WS_VISIBLE;
  else
    w->style &= ~WS_VISIBLE;
  // The style bit is already changed here, so a handler that asks sees the new state.
  SendMessage(hwnd, WM_SHOWWINDOW, visible, 0);
  if (w->is_child()) {
    if (visible)
      invalidate_window(*w, true);
    else if (Window* parent = window(w->parent))
      invalidate_window(*parent, true);
  } else {
    // The contents are painted before the display shows the window, so it first appears filled.
    if (visible) {
      w->frame_dirty = true;
      invalidate_window(*w, true);
      paint_top_level(*w);
      update_desktop_title(*w);  // a window without a caption is named by its controls
    }
    UserState::current().display().show_window(hwnd.value, visible);
    // A window that took the focus while hidden asks the desktop for the keyboard now.
    if (visible && windows().active() == hwnd)
      UserState::current().display().activate(hwnd.value);
    // The focus may sit on the window or on any control inside it; either way it is dropped when
    // the top-level window is hidden.
    if (!visible && windows().focus() && top_level_of(windows().focus()) == hwnd) {
      windows().set_focus(HWND());
    }
  }
  accessibility_events().window_shown(hwnd, visible);
  return was_visible ? TRUE : FALSE;
}

// Climbs from the window to its top-level one, and one hidden ancestor makes the answer FALSE.
// Whether an owner is visible does not count.
BOOL IsWindowVisible(HWND hwnd) {
  for (Window* w = window(hwnd); w != nullptr; w = window(w->parent)) {
    if (!w->visible())
      return FALSE;
    if (!w->is_child())
      return TRUE;
  }
  return FALSE;
}

// Returns whether the window was disabled before, so FALSE can mean either an enabled window or an
// unknown handle.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = window(hwnd);
  if (w == nullptr)
    return FALSE;
  const bool was_disabled = !w->enabled();
  // TRUE for an enabled window or FALSE for a disabled one ends here, with no WM_ENABLE and no
  // repaint.
  if (enable == !was_disabled)
    return was_disabled;
  if (enable)
    w->style &= ~WS_DISABLED;
  else
    w->style |= WS_DISABLED;
  // A disabled window must not go on holding the keyboard focus or the mouse capture.
  if (!enable) {
    WindowManager& wm = windows();
    if (wm.focus() == hwnd)
      SetFocus(HWND());
    if (wm.capture() == hwnd)
      wm.set_capture(HWND());
  }
  SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
  accessibility_events().window_enabled(hwnd);
  invalidate_window(*w, true);
  return was_disabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = window(hwnd);
  return w && w->enabled() ? TRUE : FALSE;
}

// A child's position is in its parent's client coordinates, a top-level window's on the screen.
// WM_SIZE is sent only when the size changed, WM_MOVE on every call.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  Window* w = window(hwnd);
  if (w == nullptr)
    return FALSE;
  Rect old = w->rect;
  w->rect = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
  if (w->is_child()) {
    // The parent is repainted because it holds both the place the child left and the one it now
    // takes.
    if (Window* parent = window(w->parent); parent && repaint)
      invalidate_window(*parent, true);
  } else {
    // The surface must keep the size of the window, and a resized one needs its frame and contents
    // drawn anew; a plain move keeps what is painted.
    if (old.width() != w->rect.width() || old.height() != w->rect.height()) {
      w->surface.resize(w->rect.width(), w->rect.height());
      w->frame_dirty = true;
      invalidate_window(*w, true);
    }
    UserState::current().display().move_window(hwnd.value, w->rect);
    if (old.left != w->rect.left || old.top != w->rect.top)
      cancel_popup_of_moved(hwnd);
  }
  if (old.width() != w->rect.width() || old.height() != w->rect.height()) {
    SendMessage(hwnd, WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
  }
  SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  Window* w = window(hwnd);
  if (w == nullptr || rect == nullptr)
    return FALSE;
  *rect = to_RECT(screen_window_rect(*w));
  return TRUE;
}

// The origin is always 0, 0; only the size is taken from the client area's place on the screen.
BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  Window* w = window(hwnd);
  if (w == nullptr || rect == nullptr)
    return FALSE;
  Rect c = screen_client_rect(*w);
  *rect = {0, 0, c.width(), c.height()};
  return TRUE;
}

// Adds the client area's screen corner: with the corner at 100, 80 the point 5, 7 becomes 105, 87.
// ScreenToClient takes it off again.
void ClientToScreen(HWND hwnd, POINT* point) {
  Window* w = window(hwnd);
  if (w == nullptr || point == nullptr)
    return;
  Rect c = screen_client_rect(*w);
  point->x += c.left;
  point->y += c.top;
}

void ScreenToClient(HWND hwnd, POINT* point) {
  Window* w = window(hwnd);
  if (w == nullptr || point == nullptr)
    return;
  Rect c = screen_client_rect(*w);
  point->x -= c.left;
  point->y -= c.top;
}

// The point is in the parent's client coordinates, and only direct children are tried. Children
// are painted in creation order, so the search runs backwards to meet the one on top first.
// Disabled children count, hidden ones do not. A point on no child gives the parent itself, and
// one outside its client area gives null.
HWND ChildWindowFromPoint(HWND parent, POINT point) {
  Window* p = window(parent);
  if (p == nullptr)
    return HWND();
  for (auto it = p->children.rbegin(); it != p->children.rend(); ++it) {
    Window* c = window(*it);
    if (c && c->visible() && c->rect.contains(point.x, point.y))
      return *it;
  }
  Rect client = screen_client_rect(*p);
  return Rect{0, 0, client.width(), client.height()}.contains(point.x, point.y) ? parent : HWND();
}

HWND WindowFromPoint(POINT point) {
  auto tops = windows().top_levels();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    Window* t = window(*it);
    if (t == nullptr || !t->visible() || !t->rect.contains(point.x, point.y))
      continue;
    HWND found = *it;
    // Goes one level deeper each turn, with the point converted afresh for the window reached. It
    // stops when the answer is the window itself (no child there) or null (the point is on its
    // frame, outside the client area).
    for (;;) {
      POINT local = point;
      ScreenToClient(found, &local);
      HWND child = ChildWindowFromPoint(found, local);
      if (!child || child == found)
        return found;
      found = child;
    }
  }
  return HWND();
}

HWND GetWindow(HWND hwnd, UINT relation) {
  Window* w = window(hwnd);
  if (w == nullptr)
    return HWND();
  if (relation == GW_CHILD)
    return w->children.empty() ? HWND() : w->children.front();
  if (relation == GW_OWNER)
    return w->owner;
  // The remaining relations are between children of one parent, in creation order, so a top-level
  // window gets null for them.
  Window* parent = window(w->parent);
  if (parent == nullptr)
    return HWND();
  const auto& siblings = parent->children;
  auto it = std::find(siblings.begin(), siblings.end(), hwnd);
  if (it == siblings.end())
    return HWND();
  switch (relation) {
    case GW_HWNDFIRST:
      return siblings.front();
    case GW_HWNDLAST:
      return siblings.back();
    // Neither end wraps round: past the last or before the first sibling the answer is null.
    case GW_HWNDNEXT:
      return std::next(it) == siblings.end() ? HWND() : *std::next(it);
    case GW_HWNDPREV:
      return it == siblings.begin() ? HWND() : *std::prev(it);
    default:
      return HWND();
  }
}

// For a top-level window this is the owner, which may be null.
HWND GetParent(HWND hwnd) {
  Window* w = window(hwnd);
  if (w == nullptr)
    return HWND();
  return w->is_child() ? w->parent : w->owner;
}

HWND GetDesktopWindow() {
  return HWND();
}

WORD GetWindowWord(HWND hwnd, int index) {
  Window* w = window(hwnd);
  if (w == nullptr)
    return 0;
  switch (index) {
    case GWW_HINSTANCE:
      return w->instance.value;
    case GWW_ID:
      return static_cast<WORD>(w->id);
    case GWW_HWNDPARENT:
      return GetParent(hwnd).value;
    default:
      return 0;
  }
}

// Only the id and the instance can be changed; another index leaves the window as it is and still
// returns what GetWindowWord reads for it.
WORD SetWindowWord(HWND hwnd, int index, WORD value) {
  Window* w = window(hwnd);
  if (w == nullptr)
    return 0;
  WORD old = GetWindowWord(hwnd, index);
  if (index == GWW_ID)
    w->id = value;
  else if (index == GWW_HINSTANCE)
    w->instance = HINSTANCE(value);
  return old;
}

LONG GetWindowLong(HWND hwnd, int index) {
  Window* w = window(hwnd);
  if (w == nullptr)
    return 0;
  switch (index) {
    case GWL_WNDPROC:
      return static_cast<LONG>(w->procedure);
    case GWL_STYLE:
      return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
      return 0;
    default:
      // Dialog words exist only for a dialog and only at their exact offsets: DWL_USER reads the
      // third of the three, while an offset between two words gives 0.
      if (w->is_dialog && Window::is_dialog_word(index)) {
        return w->dialog_word(index);
      }
      return 0;
  }
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  Window* w = window(hwnd);
  if (w == nullptr)
    return 0;
  LONG old = GetWindowLong(hwnd, index);
  switch (index) {
    case GWL_WNDPROC: {
      FARPROC procedure(value);
      // A value the procedure table does not hold is refused with 0 and the old procedure stays in
      // place.
      if (!KernelState::current().procedures().contains(procedure))
        return 0;
      w->procedure = procedure;
      return old;
    }
    // This stores the bits and repaints, but sends no WM_SHOWWINDOW or WM_ENABLE; ShowWindow and
    // EnableWindow do that.
    case GWL_STYLE:
      w->style = static_cast<DWORD>(value);
      invalidate_window(*w, true);
      return old;
    default:
      if (w->is_dialog && Window::is_dialog_word(index)) {
        w->dialog_word(index) = value;
        return old;
      }
      return 0;
  }
}

// The text is asked for by message, so the window's procedure decides what it is. The size is
// capped at 65535: a buffer of 70000 is announced as 65535.
int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
  if (!IsWindow(hwnd) || buffer == nullptr || size <= 0)
    return 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(std::min(size, 0xFFFF)),
                                      reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
  return IsWindow(hwnd) ? static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

void SetWindowText(HWND hwnd, LPCSTR text) {
  if (IsWindow(hwnd))
    SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

WORD GetClassWord(HWND hwnd, int index) {
  Window* w = window(hwnd);
  if (w == nullptr)
    return 0;
  switch (index) {
    case GCW_HICON:
      return w->window_class->icon.value;
    case GCW_HCURSOR:
      return w->window_class->cursor.value;
    case GCW_HBRBACKGROUND:
      return w->window_class->background.value;
    default:
      return 0;
  }
}

// The value belongs to the class, so it changes for every window of it, not just this one.
WORD SetClassWord(HWND hwnd, int index, WORD value) {
  Window* w = window(hwnd);
  if (w == nullptr)
    return 0;
  WORD old = GetClassWord(hwnd, index);
  WindowClass* wc = w->window_class;
  switch (index) {
    case GCW_HICON:
      wc->icon = HICON(value);
      // The display holds an icon for each top-level window, so those of this class are updated at
      // once.
      for (HWND top : windows().top_levels()) {
        Window* t = window(top);
        if (t && t->window_class == wc)
          update_display_icon(*t);
      }
      break;
    case GCW_HCURSOR:
      wc->cursor = HCURSOR(value);
      break;
    case GCW_HBRBACKGROUND:
      wc->background = HBRUSH(value);
      break;
    default:
      return 0;
  }
  return old;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size) {
  Window* w = window(hwnd);
  if (w == nullptr || buffer == nullptr || size <= 0)
    return 0;
  // One byte is kept for the terminator: "Button" with size 4 gives "But" and returns 3. The check
  // for a size above zero must come first, or size - 1 would wrap to a huge count.
  std::size_t n = std::min<std::size_t>(w->window_class->name.size(), size - 1);
  std::memcpy(buffer, w->window_class->name.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

namespace platform {

// Takes ownership: earlier data of the window is destroyed, and for an unknown handle the new data
// is destroyed on return.
void set_window_data(HWND hwnd, std::unique_ptr<WindowData> data) {
  if (Window* w = window(hwnd))
    w->data = std::move(data);
}

// The pointer is borrowed; the window still owns the data, and replacing it leaves the pointer
// dangling.
WindowData* get_window_data(HWND hwnd) {
  Window* w = window(hwnd);
  return w ? w->data.get() : nullptr;
}

// Closes an open popup, known by its holding the mouse capture, when a window it hangs from has
// moved. The whole chain of owners is followed, so a submenu owned by a menu owned by the moved
// window is cancelled too. A popup that is itself the moved window is left alone.
void cancel_popup_of_moved(HWND top) {
  Window* popup = window(windows().capture());
  if (popup == nullptr || popup->is_child() || popup->handle == top)
    return;
  for (Window* owner = window(popup->owner); owner != nullptr; owner = window(owner->owner)) {
    if (owner->handle == top) {
      SendMessage(popup->handle, WM_CANCELMODE, 0, 0);
      return;
    }
  }
}

}  // namespace platform
