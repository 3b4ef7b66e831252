/*
 * Picks a button object from the window's BS_ type at WM_CREATE, stores it as the window's data
 * and hands it the messages from then on.
 */
#include "controls/button.h"

#include "controls/button_kinds.h"

namespace platform::controls {

namespace {

std::unique_ptr<ButtonBase> make_button(HWND hwnd) {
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
      // Push buttons, and any type not listed above.
      return make_push_button(hwnd);
  }
}

}  // namespace

LRESULT CALLBACK button_procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE)
    set_window_data(hwnd, make_button(hwnd));
  // Before WM_CREATE there is no object, so earlier messages get the default handling.
  if (auto* button = window_data<ButtonBase>(hwnd))
    return button->handle(message, wParam, lParam);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace platform::controls
