// Radio buttons: a circle with a dot and the text to its right. An automatic one that is clicked
// marks itself and clears every other radio button of its group: the siblings from the nearest
// WS_GROUP window at or before it up to the next WS_GROUP window.
#include "controls/button_kinds.h"

namespace platform::controls {

namespace {

bool starts_group(HWND hwnd) {
  return has_style(hwnd, WS_GROUP);
}

HWND first_of_group(HWND hwnd) {
  HWND first = hwnd;
  while (!starts_group(first)) {
    HWND previous = GetWindow(first, GW_HWNDPREV);
    if (!previous)
      break;
    first = previous;
  }
  return first;
}

bool is_radio_button(HWND hwnd) {
  return (SendMessage(hwnd, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
}

void clear_others_of_group(HWND self) {
  HWND sibling = first_of_group(self);
  do {
    if (sibling != self && is_radio_button(sibling))
      SendMessage(sibling, BM_SETCHECK, 0, 0);
    sibling = GetWindow(sibling, GW_HWNDNEXT);
  } while (sibling && !starts_group(sibling));
}

class RadioButton final : public ButtonBase {
 public:
  using ButtonBase::ButtonBase;

 private:
  void paint(const PaintScope& scope, const gdi::PartState& state) override {
    const auto& look = painter_for(hwnd());
    Rect r = client_rect(hwnd());
    gdi::fill_rect(scope.canvas(), r, look.dialog_background());
    look.radio_button(scope.canvas(), r, stored_text(hwnd()), state);
  }
  UINT dialog_code() const override { return DLGC_BUTTON | DLGC_RADIOBUTTON; }
  bool keeps_check() const override { return true; }
  bool reports_double_click() const override { return true; }
  // Arrow keys move the focus through a group; an automatic radio button reached so is chosen.
  void on_focus_from_keyboard() override {
    if (is_auto() && check() == 0)
      click_now();
  }
  bool is_auto() const { return (style_of(hwnd()) & BS_TYPEMASK) == BS_AUTORADIOBUTTON; }
  void on_click() override {
    if ((style_of(hwnd()) & BS_TYPEMASK) != BS_AUTORADIOBUTTON)
      return;
    set_check(1);
    clear_others_of_group(hwnd());
  }
};

}  // namespace

std::unique_ptr<ButtonBase> make_radio_button(HWND hwnd) {
  return std::make_unique<RadioButton>(hwnd);
}

}  // namespace platform::controls
