// The "button" window class: push buttons, check boxes, radio buttons, group boxes and owner-drawn
// buttons, chosen by the window's BS_ type when it is created.
#pragma once

#include "platform/types.h"

namespace platform::controls {

inline constexpr const char* kButtonClass = "button";
LRESULT CALLBACK button_procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform::controls
