// Turning the display's input into keyboard and mouse messages, and the window frame's own
// handling of the mouse: caption drags, the system-menu box, activation and modality.
#include <algorithm>
#include <iterator>

#include "display/key_translation.h"
#include "gdi/gdi_state.h"
#include "platform/win16.h"
#include "user/accessibility_events.h"
#include "user/composition_window.h"
#include "user/geometry.h"
#include "user/key_flags.h"
#include "user/message_loop.h"
#include "user/paint.h"
#include "user/user_state.h"
#include "user/window_manager.h"

namespace platform {

namespace {

bool key_is_down(unsigned vk) {
  return windows().is_key_down(vk);
}

void note_modifiers(unsigned modifiers) {
  WindowManager& wm = windows();
  wm.set_key_down(VK_SHIFT, (modifiers & static_cast<unsigned>(Modifier::shift)) != 0);
  wm.set_key_down(VK_CONTROL, (modifiers & static_cast<unsigned>(Modifier::ctrl)) != 0);
  wm.set_key_down(VK_MENU, (modifiers & static_cast<unsigned>(Modifier::alt)) != 0);
}

// The window that keyboard input goes to: the focus, else the active window.
HWND keyboard_target() {
  WindowManager& wm = windows();
  if (window(wm.focus()))
    return wm.focus();
  if (window(wm.active()))
    return wm.active();
  return HWND();
}

// The innermost enabled window that a disabled (modal-owner) window stands behind.
HWND modal_blocker(HWND top) {
  for (auto it = windows().modal_dialogs().rbegin(); it != windows().modal_dialogs().rend(); ++it) {
    if (window(*it) && *it != top)
      return *it;
  }
  return HWND();
}

void post_key(const InputEvent& e, bool down) {
  HWND target = keyboard_target();
  if (!target)
    return;
  const bool alt = (e.modifiers & static_cast<unsigned>(Modifier::alt)) != 0;
  const bool ctrl = (e.modifiers & static_cast<unsigned>(Modifier::ctrl)) != 0;
  // F10 and the Menu key are system keys: every control passes those on to DefWindowProc, which
  // opens the system menu for Shift+F10 and Menu.
  const bool sys = (alt && !ctrl) || e.virtual_key == VK_F10 || e.virtual_key == VK_APPS;
  UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  LPARAM flags = 1;  // a repeat count of one: each repeat comes as its own message
  if (alt)
    flags |= kKeyAltDown;
  if (!down || e.repeat)
    flags |= kKeyWasDown;
  if (!down)
    flags |= kKeyReleased;
  windows().post(MSG{target, message, static_cast<WPARAM>(e.virtual_key), flags});
}

void post_text(const InputEvent& e) {
  HWND target = keyboard_target();
  if (!target)
    return;
  auto post_char = [&](WPARAM ch) { windows().post(MSG{target, WM_CHAR, ch, 1}); };
  char32_t cp = e.code_point;
  if (!is_typed_character(cp))
    return;
  if (cp <= 0xFFFF) {
    post_char(static_cast<WPARAM>(cp));
  } else {
    cp -= 0x10000;
    post_char(static_cast<WPARAM>(0xD800 + (cp >> 10)));
    post_char(static_cast<WPARAM>(0xDC00 + (cp & 0x3FF)));
  }
}

// What each of the display's buttons (1 left, 2 middle, 3 right) becomes.
struct MouseButton {
  unsigned virtual_key;
  WPARAM key_flag;
  UINT down;
  UINT up;
  UINT double_click;
};
constexpr MouseButton kMouseButtons[] = {
    {VK_LBUTTON, MK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
    {VK_MBUTTON, MK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK},
    {VK_RBUTTON, MK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK},
};

const MouseButton* mouse_button(int number) {
  if (number < 1 || number > static_cast<int>(std::size(kMouseButtons)))
    return nullptr;
  return &kMouseButtons[number - 1];
}

// A second click is a double-click only for windows whose class asks for them.
UINT press_message(const MouseButton& button, const InputEvent& e, const Window& target) {
  if (e.clicks >= 2 && (target.window_class->style & CS_DBLCLKS))
    return button.double_click;
  return button.down;
}

WPARAM mouse_key_flags() {
  WPARAM flags = 0;
  for (const MouseButton& button : kMouseButtons) {
    if (key_is_down(button.virtual_key))
      flags |= button.key_flag;
  }
  if (key_is_down(VK_SHIFT))
    flags |= MK_SHIFT;
  if (key_is_down(VK_CONTROL))
    flags |= MK_CONTROL;
  return flags;
}

// The classic wheel message counts 120 per notch; a flood of notches saturates, never wraps.
WPARAM wheel_wparam(int notches) {
  constexpr int kDeltaPerNotch = 120;
  constexpr int kMostNotches = 0x7FFF / kDeltaPerNotch;
  const int delta = std::clamp(notches, -kMostNotches, kMostNotches) * kDeltaPerNotch;
  return static_cast<WPARAM>(static_cast<WORD>(delta));
}

// Where the event happened on the screen: exactly, when the display knows it, else from the
// window-relative position and where the window is now.
POINT screen_point(const InputEvent& e, const Window& top) {
  if (e.has_screen_position)
    return {e.screen_x, e.screen_y};
  return {top.rect.left + e.x, top.rect.top + e.y};
}

int nonclient_hit(Window& top, int x, int y) {
  const Rect outer{0, 0, top.rect.width(), top.rect.height()};
  const auto frame =
      gdi::frame_geometry(outer, top.style, gdi::GdiState::current().frame_metrics());
  return gdi::frame_hit_test(frame, outer, x, y);
}

// The deepest visible child of `top` under the point (client coordinates of `top`).
HWND child_at(HWND top, POINT client_point) {
  // Goes down one level per round until no child is hit. The starting window must be alive. A
  // disabled child is returned like any other, so callers that care test for it.
  HWND found = top;
  POINT p = client_point;
  for (;;) {
    Window* w = window(found);
    HWND hit;
    // The list is read from its end, so where siblings overlap the later one takes the point.
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
      Window* c = window(*it);
      if (c == nullptr || !c->visible() || !c->rect.contains(p.x, p.y))
        continue;
      // A group box is only a frame: the press goes to what lies beneath it.
      if (c->window_class->name == "button" && (c->style & BS_TYPEMASK) == BS_GROUPBOX)
        continue;
      hit = *it;
      break;
    }
    if (!hit)
      return found;
    Window* c = window(hit);
    // The point is made relative to the child before its own children are tried: (15, 25) over a
    // child at (10, 20) becomes (5, 5).
    p.x -= c->rect.left;
    p.y -= c->rect.top;
    found = hit;
  }
}

POINT to_client(HWND hwnd, int screen_x, int screen_y) {
  POINT p{screen_x, screen_y};
  ScreenToClient(hwnd, &p);
  return p;
}

void activate_top_level(HWND top) {
  WindowManager& wm = windows();
  Window* t = window(top);
  if (t == nullptr || (t->window_class->style & CS_SAVEBITS))
    return;
  if (wm.active() != top) {
    HWND previous = wm.active();
    wm.set_active(top);
    if (Window* p = window(previous))
      p->frame_dirty = true;
    t->frame_dirty = true;
    SendMessage(top, WM_ACTIVATE, 1, 0);
    if (window(previous))
      SendMessage(previous, WM_ACTIVATE, 0, 0);
  }
  if (!wm.focus() || top_level_of(wm.focus()) != top) {
    HWND restore = window(t->last_focus) ? t->last_focus : top;
    if (IsWindowEnabled(restore))
      SetFocus(restore);
  }
}

// The desktop gave the keyboard to another program: the active window shows an inactive caption
// and its focused control lets go of the keyboard (its caret stops) until the focus comes back.
void deactivate_top_level(HWND top) {
  WindowManager& wm = windows();
  if (wm.active() != top)
    return;
  wm.set_active(HWND());
  if (Window* t = window(top))
    t->frame_dirty = true;
  SendMessage(top, WM_ACTIVATE, 0, 0);
  SetFocus(HWND());
}

void press(const InputEvent& e, Window& top) {
  WindowManager& wm = windows();
  const MouseButton* button = mouse_button(e.button);
  if (button == nullptr)
    return;
  const int sx = top.rect.left + e.x, sy = top.rect.top + e.y;
  if (!top.enabled()) {
    if (HWND blocker = modal_blocker(top.handle)) {
      UserState::current().display().activate(blocker.value);
      activate_top_level(blocker);
    }
    MessageBeep(0);
    return;
  }
  wm.set_key_down(button->virtual_key, true);
  if (Window* c = window(wm.capture())) {
    POINT p = to_client(c->handle, sx, sy);
    wm.post(MSG{c->handle, press_message(*button, e, *c), mouse_key_flags(),
                MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y))});
    return;
  }
  activate_top_level(top.handle);
  const int hit = nonclient_hit(top, e.x, e.y);
  if (hit == HTSYSMENU && e.button == 1) {
    if (e.clicks >= 2)
      PostMessage(top.handle, WM_SYSCOMMAND, SC_CLOSE, 0);
    else
      PostMessage(top.handle, WM_SYSCOMMAND, SC_MOUSEMENU, 0);
    return;
  }
  if (hit == HTCAPTION && e.button == 1) {
    if (UserState::current().display().begin_move(top.handle.value)) {
      wm.set_key_down(VK_LBUTTON, false);  // the desktop's move takes the release
      return;
    }
    wm.begin_drag(WindowManager::CaptionDrag{top.handle, e.x, e.y});
    return;
  }
  if (hit != HTCLIENT)
    return;
  POINT p = to_client(top.handle, sx, sy);
  HWND target = child_at(top.handle, p);
  Window* t = window(target);
  if (!t->enabled())
    return;
  p = to_client(target, sx, sy);
  wm.post(MSG{target, press_message(*button, e, *t), mouse_key_flags(),
              MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y))});
}

void mouse_to_client(const InputEvent& e, Window& top, UINT message) {
  WindowManager& wm = windows();
  const POINT screen = screen_point(e, top);
  const int sx = screen.x, sy = screen.y;
  HWND target = wm.capture();
  if (!window(target)) {
    if (!top.enabled() || nonclient_hit(top, e.x, e.y) != HTCLIENT)
      return;
    target = child_at(top.handle, to_client(top.handle, sx, sy));
    if (!IsWindowEnabled(target))
      return;
  }
  POINT p = to_client(target, sx, sy);
  wm.post(MSG{target, message, mouse_key_flags(),
              MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y))});
}

void release(const InputEvent& e, Window& top) {
  WindowManager& wm = windows();
  const MouseButton* button = mouse_button(e.button);
  if (button == nullptr)
    return;
  wm.set_key_down(button->virtual_key, false);
  if (wm.drag()) {
    if (e.button == 1)
      wm.end_drag();
    return;
  }
  mouse_to_client(e, top, button->up);
}

void motion(const InputEvent& e, Window& top) {
  WindowManager& wm = windows();
  if (wm.drag()) {
    Window* d = window(wm.drag()->window);
    if (d == nullptr) {
      wm.end_drag();
      return;
    }
    const POINT p = screen_point(e, top);
    MoveWindow(d->handle, p.x - wm.drag()->offset_x, p.y - wm.drag()->offset_y, d->rect.width(),
               d->rect.height(), FALSE);
    return;
  }
  mouse_to_client(e, top, WM_MOUSEMOVE);
}

void close_requested(Window& top) {
  // A disabled window may be waiting behind a modal dialog, so it beeps and is not closed from
  // under it.
  if (!top.enabled()) {
    MessageBeep(0);
    return;
  }
  PostMessage(top.handle, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// The desktop session or a signal ends the program: every window is closed as the system menu's
// Close would, innermost dialog first, so each dialog ends the way it normally does.
void quit_requested() {
  windows().set_quit_unattended();
  // A menu or drop-down list being tracked lets go first, so that no loop of its own holds on.
  if (window(windows().capture()))
    SendMessage(windows().capture(), WM_CANCELMODE, 0, 0);
  auto tops = windows().top_levels();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    Window* t = window(*it);
    if (t && !(t->window_class->style & CS_SAVEBITS))
      PostMessage(*it, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
}

}  // namespace

void handle_input(const InputEvent& e) {
  WindowManager& wm = windows();
  Window* top = window(HWND(static_cast<std::uint16_t>(e.window)));
  switch (e.kind) {
    case InputEvent::Kind::key_down:
      note_modifiers(e.modifiers);
      wm.set_key_down(e.virtual_key, true);
      post_key(e, true);
      break;
    case InputEvent::Kind::key_up:
      note_modifiers(e.modifiers);
      wm.set_key_down(e.virtual_key, false);
      post_key(e, false);
      break;
    case InputEvent::Kind::text:
      post_text(e);
      break;
    case InputEvent::Kind::composition:
      show_composition(e.composition, e.composition_cursor);
      break;
    case InputEvent::Kind::button_down:
      note_modifiers(e.modifiers);
      if (top)
        press(e, *top);
      break;
    case InputEvent::Kind::button_up:
      if (top)
        release(e, *top);
      break;
    case InputEvent::Kind::motion:
      if (top)
        motion(e, *top);
      break;
    case InputEvent::Kind::wheel:
      if (top) {
        const int sx = top->rect.left + e.x, sy = top->rect.top + e.y;
        HWND target = child_at(top->handle, to_client(top->handle, sx, sy));
        wm.post(MSG{target, WM_MOUSEWHEEL, wheel_wparam(e.wheel_delta),
                    MAKELPARAM(static_cast<WORD>(sx), static_cast<WORD>(sy))});
      }
      break;
    case InputEvent::Kind::moved:
      if (top && (top->rect.left != e.screen_x || top->rect.top != e.screen_y)) {
        top->rect = top->rect.offset(e.screen_x - top->rect.left, e.screen_y - top->rect.top);
        cancel_popup_of_moved(top->handle);
      }
      break;
    case InputEvent::Kind::close_request:
      if (top)
        close_requested(*top);
      break;
    case InputEvent::Kind::focus_gained:
      if (top && top->enabled())
        activate_top_level(top->handle);
      else if (top) {
        if (HWND blocker = modal_blocker(top->handle)) {
          UserState::current().display().activate(blocker.value);
        }
      }
      break;
    case InputEvent::Kind::focus_lost:
      if (window(wm.capture()))
        SendMessage(wm.capture(), WM_CANCELMODE, 0, 0);
      wm.release_all_keys();
      if (top)
        deactivate_top_level(top->handle);
      break;
    case InputEvent::Kind::quit:
      quit_requested();
      break;
    case InputEvent::Kind::wake:
      break;
  }
}

}  // namespace platform

using namespace platform;

HWND SetFocus(HWND hwnd) {
  WindowManager& wm = windows();
  HWND previous = window(wm.focus()) ? wm.focus() : HWND();
  if (hwnd && window(hwnd) == nullptr)
    return previous;
  if (hwnd == previous)
    return previous;
  wm.set_focus(hwnd);
  if (previous)
    SendMessage(previous, WM_KILLFOCUS, hwnd.value, 0);
  if (!hwnd || wm.focus() != hwnd)
    return previous;
  HWND top = top_level_of(hwnd);
  if (Window* t = window(top)) {
    if (!(t->window_class->style & CS_SAVEBITS)) {
      t->last_focus = hwnd;
      if (wm.active() != top) {
        HWND old_active = wm.active();
        wm.set_active(top);
        t->frame_dirty = true;
        if (Window* o = window(old_active))
          o->frame_dirty = true;
        UserState::current().display().activate(top.value);
      }
    }
  }
  SendMessage(hwnd, WM_SETFOCUS, previous.value, 0);
  if (wm.focus() == hwnd)
    accessibility_events().focus_changed(hwnd);
  return previous;
}

HWND GetFocus() {
  return window(windows().focus()) ? windows().focus() : HWND();
}
HWND GetActiveWindow() {
  return window(windows().active()) ? windows().active() : HWND();
}

HWND SetActiveWindow(HWND hwnd) {
  HWND previous = GetActiveWindow();
  if (window(hwnd)) {
    UserState::current().display().activate(top_level_of(hwnd).value);
    activate_top_level(top_level_of(hwnd));
  }
  return previous;
}

namespace {
bool is_popup(const Window& w) {
  return !w.is_child() && (w.window_class->style & CS_SAVEBITS);
}
}  // namespace

// A popup (a drop-down list, a menu) that holds the mouse closes when another window takes it.
HWND SetCapture(HWND hwnd) {
  HWND previous = GetCapture();
  if (!window(hwnd))
    return previous;
  windows().set_capture(hwnd);
  if (previous && previous != hwnd && is_popup(*window(previous)))
    SendMessage(previous, WM_CANCELMODE, 0, 0);
  return previous;
}

void ReleaseCapture() {
  windows().set_capture(HWND());
}
HWND GetCapture() {
  return window(windows().capture()) ? windows().capture() : HWND();
}

int GetKeyState(int virtualKey) {
  // -128 is negative and has bit 15 set, so both usual tests for a held key work. Bit 0 stays
  // clear: no toggle state is reported.
  return key_is_down(static_cast<unsigned>(virtualKey)) ? -128 : 0;
}
