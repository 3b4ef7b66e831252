// Push buttons: a face with centred text, drawn as the dialog's default when BS_DEFPUSHBUTTON.
#include "controls/button_kinds.h"

namespace platform::controls {

namespace {

class PushButton final : public ButtonBase {
 public:
  using ButtonBase::ButtonBase;

 private:
  bool is_default() const { return (style_of(hwnd()) & BS_TYPEMASK) == BS_DEFPUSHBUTTON; }

  void paint(const PaintScope& scope, const gdi::PartState& state) override {
    gdi::PartState face = state;
    face.is_default = is_default();
    painter_for(hwnd()).push_button(scope.canvas(), client_rect(hwnd()), stored_text(hwnd()), face);
  }
  UINT dialog_code() const override {
    return DLGC_BUTTON | (is_default() ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
  }
  bool clicks_on_enter() const override { return true; }
};

}  // namespace

std::unique_ptr<ButtonBase> make_push_button(HWND hwnd) {
  return std::make_unique<PushButton>(hwnd);
}

}  // namespace platform::controls
