// What every kind of button shares: press tracking with the mouse (captured while held) and with
// Space, Esc to cancel a press, focus, the disabled state, the check state and the BM_ messages.
// A kind adds only how it paints, what a click does to it and what it tells the dialog manager.
//
// A click is a press and a release inside the button (or Space pressed and released); it ends in
// BN_CLICKED to the parent, sent last, because the parent may destroy the button in answer.
#pragma once

#include "controls/control.h"

namespace platform::controls {

class ButtonBase : public Control {
 public:
  explicit ButtonBase(HWND hwnd) : Control(hwnd) {}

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

  int check() const { return check_; }
  void set_check(int check);
  gdi::PartState part_state() const;

 private:
  void on_paint() override;
  UINT on_get_dialog_code(const MSG*) override { return dialog_code(); }
  void on_button_down(POINT) override;
  void on_double_click(POINT) override;
  void on_mouse_move(POINT point) override;
  void on_button_up(POINT point) override;
  void on_key_down(UINT key, LPARAM flags) override;
  void on_key_up(UINT key) override;
  void on_set_focus() override;
  void on_kill_focus() override;
  void on_enable(bool) override;
  void on_cancel_mode() override { cancel_press(); }
  LRESULT on_set_text(LPCSTR text) override;
  std::optional<LRESULT> on_control_message(UINT message, WPARAM wParam, LPARAM lParam) override;
  void on_set_state(bool pressed);
  LRESULT on_get_state() const;
  void on_set_style(WPARAM style, bool redraw);

  bool inside(POINT point) const;
  void start_mouse_press(bool click_on_release);
  void set_pressed(bool pressed);
  void cancel_press();
  void click();  // ends in BN_CLICKED

  int check_ = 0;
  bool pressed_ = false;
  bool focused_ = false;
  bool mouse_tracking_ = false;
  bool key_tracking_ = false;
  bool click_on_release_ = true;
  bool focus_by_mouse_ = false;
};

}  // namespace platform::controls
