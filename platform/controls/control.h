// The base of every built-in control: its window's messages decoded once, here, into calls of
// on_* handlers that take their parameters in their own types. A control overrides the handlers
// of what it does; a handler it leaves alone does what DefWindowProc does with the message.
// Messages of the control's own class (EM_, BM_, LB_, CB_, STM_) go to on_control_message, and
// what that leaves to DefWindowProc.
//
// A handler may end in the control's own destruction (a click's notification lets the parent
// destroy it), so the dispatch touches nothing of the control after a handler returns.
#pragma once

#include <memory>
#include <optional>

#include "controls/control_support.h"

namespace platform::controls {

class Control : public WindowData {
 public:
  explicit Control(HWND hwnd) : hwnd_(hwnd) {}

  // The control's window procedure from WM_CREATE on.
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

 protected:
  HWND hwnd() const { return hwnd_; }

  // ---- Life
  virtual void on_create() {}
  virtual void on_destroy() {}
  virtual void on_size() {}
  virtual void on_enable(bool enabled) {}

  // ---- Painting (the background is never erased first: a control paints all of its client area)
  virtual void on_paint();
  // True for a control the mouse goes through to its parent (WM_NCHITTEST: HTTRANSPARENT).
  virtual bool lets_the_mouse_through() const { return false; }

  // ---- Text and the dialog manager
  virtual UINT on_get_dialog_code(const MSG* message) { return 0; }
  virtual LRESULT on_set_text(LPCSTR text);
  virtual LRESULT on_get_text(WPARAM size, LPSTR buffer);
  virtual LRESULT on_get_text_length();

  // ---- Keyboard and focus
  virtual void on_key_down(UINT key, LPARAM flags) {}
  virtual void on_key_up(UINT key) {}
  virtual LRESULT on_system_key_down(UINT key, LPARAM flags);
  virtual void on_char(WPARAM code) {}
  virtual void on_set_focus() {}
  virtual void on_kill_focus() {}

  // ---- Mouse (points in client coordinates, signed)
  virtual void on_button_down(POINT point) {}
  virtual void on_double_click(POINT point) {}
  virtual void on_mouse_move(POINT point) {}
  virtual void on_button_up(POINT point) {}
  virtual void on_middle_button_down(POINT point) {}
  // `delta` in the classic units, 120 a notch, positive away from the user.
  virtual void on_wheel(int delta, LPARAM where) {}
  // The mouse is taken away (a popup opened, the window lost the capture).
  virtual void on_cancel_mode();

  // ---- Commands from its own children, and the clipboard
  virtual void on_command(HWND child, WORD code) {}
  virtual void on_cut() {}
  virtual void on_copy() {}
  virtual void on_paste() {}
  virtual void on_clear() {}
  virtual LRESULT on_undo() { return 0; }

  // The messages of the control's class; nullopt for one it does not know.
  virtual std::optional<LRESULT> on_control_message(UINT message, WPARAM wParam, LPARAM lParam) {
    return std::nullopt;
  }

 private:
  HWND hwnd_;
};

// The window procedure of a control class: makes the control with `make` at WM_CREATE, then hands
// it every message.
template <std::unique_ptr<Control> (*make)(HWND)>
LRESULT CALLBACK control_procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE)
    set_window_data(hwnd, make(hwnd));
  if (auto* control = window_data<Control>(hwnd))
    return control->handle(message, wParam, lParam);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// The `make` of a control made from its window alone.
template <class T>
std::unique_ptr<Control> make_control(HWND hwnd) {
  return std::make_unique<T>(hwnd);
}

}  // namespace platform::controls
