// The "static" window class: text (SS_LEFT, SS_CENTER, SS_RIGHT; lines split at line feeds and
// wrapped at blanks to the width) and icons (SS_ICON: the window text names an icon of the
// window's module, "#101" for number 101; the window takes the icon's size). Grey when disabled.
// It never takes the focus and lets the mouse through to what lies below.
#pragma once

#include "platform/types.h"

namespace platform::controls {

inline constexpr const char* kStaticClass = "static";
extern const WindowProcedure static_procedure;

}  // namespace platform::controls
