/*
 * Picks the control object for a button window from the BS_TYPEMASK bits of its style, and plugs
 * that choice into the shared control_procedure template. A type without a case of its own becomes
 * a push button.
 */
#include "controls/button.h"

#include "controls/button_kinds.h"

namespace platform::controls {

namespace {

std::unique_ptr<Control> make_button(HWND hwnd) {
  switch (style_of(hwnd) & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
      return make_check_box(hwnd);
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return make_radio_button(hwnd);
    case BS_GROUPBOX:
      return make_group_box(hwnd);
    case BS_OWNERDRAW:
      return make_owner_draw_button(hwnd);
    default:
      return make_push_button(hwnd);
  }
}

}  // namespace

const WindowProcedure button_procedure = control_procedure<make_button>;

}  // namespace platform::controls
