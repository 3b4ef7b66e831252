// The "edit" window class: a single-line text field.
//
// It keeps its own text (WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH act on it, and the window
// system's copy is kept the same), a caret drawn solid while it has the focus, a selection made
// with Shift and the arrows or by dragging, the clipboard keys and messages, and the EN_
// notifications to its parent. EM_LIMITTEXT binds typing and pasting only.
//
// As the field of a combo box (its parent's class is "combobox") it passes the keys that work the
// list (Up, Down, Page Up/Down, F4, Alt+Up/Down, and Enter and Esc while the list is open) to the
// combo box, and asks it whether those keys are wanted (WM_GETDLGCODE).
#pragma once

#include "platform/types.h"

namespace platform::controls {

inline constexpr const char* kEditClass = "edit";
LRESULT CALLBACK edit_procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform::controls
