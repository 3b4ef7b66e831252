// What every kind of button shares: press tracking with the mouse (captured while held) and with
// Space, Esc to cancel a press, focus, the disabled state, the check state and the BM_ messages.
// A kind adds only how it paints, what a click does to it and what it tells the dialog manager.
//
// A click is a press and a release inside the button (or Space pressed and released); it ends in
// BN_CLICKED to the parent, sent last, because the parent may destroy the button in answer.
#pragma once

#include "controls/control_support.h"

namespace platform::controls {

class ButtonBase : public WindowData {
 public:
  explicit ButtonBase(HWND hwnd) : hwnd_(hwnd) {}

  // The button's window procedure after creation.
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

 protected:
  virtual void paint(const PaintScope& paint, const gdi::PartState& state) = 0;
  virtual UINT dialog_code() const = 0;
  // Changes the button makes to itself on a click, before BN_CLICKED is sent.
  virtual void on_click() {}
  virtual bool takes_clicks() const { return true; }
  virtual bool clicks_on_enter() const { return false; }
  // Owner-drawn and radio buttons report a double-click as BN_DOUBLECLICKED.
  virtual bool reports_double_click() const { return false; }
  virtual bool keeps_check() const { return false; }
  // Why the next paint happens, for owner drawing (ODA_SELECT, ODA_FOCUS).
  virtual void state_changed(UINT /*drawing_action*/) {}
  // The focus came other than by a press on the button.
  virtual void on_focus_from_keyboard() {}
  // A click made by the button itself; ends in BN_CLICKED.
  void click_now() { click(); }

  HWND hwnd() const { return hwnd_; }
  int check() const { return check_; }
  void set_check(int check);
  gdi::PartState part_state() const;

 private:
  void on_paint();
  void on_button_down();
  void on_double_click();
  void on_mouse_move(POINT point);
  void on_button_up(POINT point);
  void on_key_down(WPARAM key, LPARAM flags);
  void on_key_up(WPARAM key);
  void on_set_focus();
  void on_kill_focus();
  void on_enable();
  LRESULT on_set_text(WPARAM wParam, LPARAM lParam);
  void on_set_state(bool pressed);
  LRESULT on_get_state() const;
  void on_set_style(WPARAM style, bool redraw);

  bool inside(POINT point) const;
  void start_mouse_press(bool click_on_release);
  void set_pressed(bool pressed);
  void cancel_press();
  void click();  // ends in BN_CLICKED

  HWND hwnd_;
  int check_ = 0;
  bool pressed_ = false;
  bool focused_ = false;
  bool mouse_tracking_ = false;
  bool key_tracking_ = false;
  bool click_on_release_ = true;
  bool focus_by_mouse_ = false;
};

}  // namespace platform::controls
