// Check boxes: a box with a mark and the text to its right. The automatic kinds turn their own mark
// on and off (and through the third state for BS_AUTO3STATE); the others only report the click.
#include "controls/button_kinds.h"

namespace platform::controls {

namespace {

class CheckBox final : public ButtonBase {
 public:
  using ButtonBase::ButtonBase;

 private:
  DWORD type() const { return style_of(hwnd()) & BS_TYPEMASK; }

  void paint(const PaintScope& scope, const gdi::PartState& state) override {
    const auto& look = painter_for(hwnd());
    Rect r = client_rect(hwnd());
    gdi::fill_rect(scope.canvas(), r, look.dialog_background());
    look.check_box(scope.canvas(), r, stored_text(hwnd()), state);
  }
  UINT dialog_code() const override { return DLGC_BUTTON; }
  bool keeps_check() const override { return true; }
  void on_click() override {
    if (type() == BS_AUTOCHECKBOX)
      set_check(check() ? 0 : 1);
    if (type() == BS_AUTO3STATE)
      set_check((check() + 1) % 3);
  }
};

}  // namespace

std::unique_ptr<ButtonBase> make_check_box(HWND hwnd) {
  return std::make_unique<CheckBox>(hwnd);
}

}  // namespace platform::controls
