// The kinds of button, one file each, made by the button class for a window's BS_ type.
#pragma once

#include <memory>

#include "controls/button_base.h"

namespace platform::controls {

std::unique_ptr<ButtonBase> make_push_button(HWND hwnd);   // BS_PUSHBUTTON, BS_DEFPUSHBUTTON
std::unique_ptr<ButtonBase> make_check_box(HWND hwnd);     // BS_CHECKBOX, BS_AUTOCHECKBOX, 3-state
std::unique_ptr<ButtonBase> make_radio_button(HWND hwnd);  // BS_RADIOBUTTON, BS_AUTORADIOBUTTON
std::unique_ptr<ButtonBase> make_group_box(HWND hwnd);     // BS_GROUPBOX
std::unique_ptr<ButtonBase> make_owner_draw_button(HWND hwnd);  // BS_OWNERDRAW

}  // namespace platform::controls
