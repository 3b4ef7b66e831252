/*
 * Turns mouse, keyboard and focus events into the pressed look and the clicks that the button
 * kinds share. A press begins in start_mouse_press or with Space, and set_pressed carries its
 * visible state. Releasing the mouse or Space, or pressing Enter where the kind allows it, can end
 * in click, which runs the kind's on_click and then tells the parent. mouse_tracking_ and
 * key_tracking_ record which input holds the press, and cancel_press drops either without a click.
 */
#include "controls/button_base.h"

#include "user/accessibility_events.h"
#include "user/key_flags.h"

namespace platform::controls {

namespace {

constexpr LRESULT kStatePushed = 0x0004;
constexpr LRESULT kStateFocus = 0x0008;

}  // namespace

std::optional<LRESULT> ButtonBase::on_control_message(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case BM_GETCHECK:
      return check_;
    case BM_SETCHECK:
      set_check(wParam);
      return 0;
    case BM_GETSTATE:
      return on_get_state();
    case BM_SETSTATE:
      on_set_state(wParam != 0);
      return 0;
    case BM_SETSTYLE:
      on_set_style(wParam, lParam != 0);
      return 0;
    default:
      return std::nullopt;
  }
}

// A kind that keeps no check ignores the call, and an unchanged value causes neither a repaint nor
// an accessibility event.
void ButtonBase::set_check(int check) {
  if (!keeps_check() || check == check_)
    return;
  check_ = check;
  repaint(hwnd());
  accessibility_events().check_changed(hwnd());
}

gdi::PartState ButtonBase::part_state() const {
  gdi::PartState state;
  state.pressed = pressed_;
  state.focused = focused_;
  state.disabled = !IsWindowEnabled(hwnd());
  state.checked = check_ != 0;
  return state;
}

void ButtonBase::on_paint() {
  PaintScope scope(hwnd());
  paint(scope, part_state());
}

void ButtonBase::on_button_down(POINT) {
  if (!takes_clicks() || !IsWindowEnabled(hwnd()))
    return;
  if (GetFocus() != hwnd()) {
    // SetFocus runs on_set_focus before it returns; the flag makes that method skip
    // on_focus_from_keyboard.
    focus_by_mouse_ = true;
    SetFocus(hwnd());
    focus_by_mouse_ = false;
  }
  start_mouse_press(true);
}

void ButtonBase::on_double_click(POINT point) {
  if (!takes_clicks() || !IsWindowEnabled(hwnd()))
    return;
  if (!reports_double_click()) {
    on_button_down(point);
    return;
  }
  // The press shows, but its release is no click: the double-click itself is the second one.
  start_mouse_press(false);
  notify_parent(hwnd(), BN_DOUBLECLICKED);
}

void ButtonBase::on_mouse_move(POINT point) {
  // Dragging off the button lifts it and dragging back presses it again; the capture keeps the
  // moves coming from outside.
  if (mouse_tracking_)
    set_pressed(inside(point));
}

void ButtonBase::on_button_up(POINT point) {
  if (!mouse_tracking_)
    return;
  mouse_tracking_ = false;
  ReleaseCapture();
  // A release outside the button, or one that ends a double-click's press, is no click.
  bool clicked = pressed_ && inside(point) && click_on_release_;
  set_pressed(false);
  if (clicked)
    click();
}

void ButtonBase::on_key_down(UINT key, LPARAM flags) {
  if (!takes_clicks())
    return;
  const bool repeat = is_key_repeat(flags);
  // Key repeat must not start a second press, and Space is ignored while the mouse holds one.
  if (key == VK_SPACE && !repeat && !mouse_tracking_ && !key_tracking_) {
    key_tracking_ = true;
    set_pressed(true);
  } else if (key == VK_ESCAPE) {
    cancel_press();
  } else if (key == VK_RETURN && clicks_on_enter() && !repeat) {
    // Drops a press still held by Space or the mouse, so that its later release does not click a
    // second time.
    cancel_press();
    click();
  }
}

void ButtonBase::on_key_up(UINT key) {
  // Escape or a loss of focus has already cleared key_tracking_, so the key-up that follows clicks
  // nothing.
  if (key != VK_SPACE || !key_tracking_)
    return;
  key_tracking_ = false;
  bool clicked = pressed_;
  set_pressed(false);
  if (clicked)
    click();
}

void ButtonBase::on_set_focus() {
  focused_ = true;
  state_changed(ODA_FOCUS);
  repaint(hwnd());
  if (!focus_by_mouse_)
    on_focus_from_keyboard();
}

void ButtonBase::on_kill_focus() {
  cancel_press();
  focused_ = false;
  state_changed(ODA_FOCUS);
  repaint(hwnd());
}

void ButtonBase::on_enable(bool) {
  if (!IsWindowEnabled(hwnd()))
    cancel_press();
  repaint(hwnd());
}

LRESULT ButtonBase::on_set_text(LPCSTR text) {
  LRESULT result = Control::on_set_text(text);
  repaint(hwnd());
  return result;
}

void ButtonBase::on_set_state(bool pressed) {
  set_pressed(pressed);
}

// The low two bits hold the check: a check of 1 on a focused button that is not pressed gives 1 +
// 8 = 9.
LRESULT ButtonBase::on_get_state() const {
  return (check_ & 3) | (pressed_ ? kStatePushed : 0) | (focused_ ? kStateFocus : 0);
}

void ButtonBase::on_set_style(WPARAM style, bool redraw) {
  // Only a push button changes its type: the dialog manager moves the default between them.
  auto is_push = [](DWORD type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON; };
  if (!is_push(style_of(hwnd()) & BS_TYPEMASK) || !is_push(style & BS_TYPEMASK))
    return;
  // Only the type bits are taken from the new style; the window's other style bits stay.
  DWORD kept = style_of(hwnd()) & ~static_cast<DWORD>(BS_TYPEMASK);
  SetWindowLong(hwnd(), GWL_STYLE, static_cast<LONG>(kept | (style & BS_TYPEMASK)));
  if (redraw)
    repaint(hwnd());
}

bool ButtonBase::inside(POINT point) const {
  return client_rect(hwnd()).contains(point.x, point.y);
}

void ButtonBase::start_mouse_press(bool click_on_release) {
  key_tracking_ = false;
  mouse_tracking_ = true;
  click_on_release_ = click_on_release;
  SetCapture(hwnd());
  set_pressed(true);
}

void ButtonBase::set_pressed(bool pressed) {
  // Mouse moves call this repeatedly, so an unchanged state must not notify or repaint.
  if (pressed == pressed_)
    return;
  pressed_ = pressed;
  state_changed(ODA_SELECT);
  repaint(hwnd());
}

void ButtonBase::cancel_press() {
  if (mouse_tracking_) {
    mouse_tracking_ = false;
    // Another window may have taken the capture meanwhile, and it must keep it.
    if (GetCapture() == hwnd())
      ReleaseCapture();
  }
  key_tracking_ = false;
  set_pressed(false);
}

void ButtonBase::click() {
  on_click();
  notify_parent(hwnd(), BN_CLICKED);
}

}  // namespace platform::controls
