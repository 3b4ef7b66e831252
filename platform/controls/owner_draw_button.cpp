// Owner-drawn buttons: the parent paints them. Every paint is a WM_DRAWITEM to the parent with the
// paint's device context, the client rectangle, what changed (the whole face, the press, the
// focus) and the state: ODS_SELECTED while pressed, ODS_FOCUS, ODS_DISABLED.
#include "controls/button_kinds.h"

namespace platform::controls {

namespace {

class OwnerDrawButton final : public ButtonBase {
 public:
  using ButtonBase::ButtonBase;

 private:
  void paint(const PaintScope& scope, const gdi::PartState& state) override {
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_BUTTON;
    item.CtlID = GetWindowWord(hwnd(), GWW_ID);
    item.itemAction = pending_action_ ? pending_action_ : ODA_DRAWENTIRE;
    item.itemState = (state.pressed ? ODS_SELECTED : 0) | (state.focused ? ODS_FOCUS : 0) |
                     (state.disabled ? ODS_DISABLED : 0);
    item.hwndItem = hwnd();
    item.hDC = scope.hdc();
    Rect r = client_rect(hwnd());
    item.rcItem = RECT{r.left, r.top, r.right, r.bottom};
    pending_action_ = 0;
    HWND parent = GetParent(hwnd());
    if (parent)
      SendMessage(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
  }
  UINT dialog_code() const override { return DLGC_BUTTON; }
  bool clicks_on_enter() const override { return true; }
  bool reports_double_click() const override { return true; }
  void state_changed(UINT action) override {
    // Two different changes before one paint: the whole face must be drawn.
    if (pending_action_ == 0) {
      pending_action_ = action;
    } else if (pending_action_ != action) {
      pending_action_ = ODA_DRAWENTIRE;
    }
  }

  UINT pending_action_ = ODA_DRAWENTIRE;  // 0: nothing changed since the last paint
};

}  // namespace

std::unique_ptr<ButtonBase> make_owner_draw_button(HWND hwnd) {
  return std::make_unique<OwnerDrawButton>(hwnd);
}

}  // namespace platform::controls
