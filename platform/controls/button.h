// The "button" window class: push buttons, check boxes, radio buttons, group boxes and owner-drawn
// buttons, chosen by the window's BS_ type when it is created.
#pragma once

#include "platform/types.h"

namespace platform::controls {

inline constexpr const char* kButtonClass = "button";
extern const WindowProcedure button_procedure;

}  // namespace platform::controls
