// Group boxes: a frame with its text in the top edge. It is only a picture: it takes neither
// clicks nor focus, and lets the mouse through to the controls it frames. Its inside is not
// painted, so the controls it surrounds show whatever the order of painting.
#include "controls/button_kinds.h"

namespace platform::controls {

namespace {

class GroupBox final : public ButtonBase {
 public:
  using ButtonBase::ButtonBase;

 private:
  void paint(const PaintScope& scope, const gdi::PartState& state) override {
    gdi::PartState frame = state;
    frame.focused = false;
    painter_for(hwnd()).group_box(scope.canvas(), client_rect(hwnd()), stored_text(hwnd()), frame);
  }
  UINT dialog_code() const override { return DLGC_STATIC; }
  bool takes_clicks() const override { return false; }
};

}  // namespace

std::unique_ptr<ButtonBase> make_group_box(HWND hwnd) {
  return std::make_unique<GroupBox>(hwnd);
}

}  // namespace platform::controls
