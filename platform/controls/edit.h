// The "edit" window class: a single-line text field.
//
// It keeps the only copy of its text (WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH act on it), a
// caret drawn solid while it has the focus, a selection made with Shift and the arrows or by
// dragging, word motion and deletion with Ctrl, the clipboard keys and messages, one level of undo
// (edit_undo.h), and the EN_ notifications to its parent. EM_LIMITTEXT binds typing and pasting
// only; a paste that does not fit goes in as far as it fits.
//
// As the field of a combo box (its parent's class is "combobox") it passes the keys that work the
// list (Up, Down, Page Up/Down, F4, Alt+Up/Down, and Enter and Esc while the list is open) to the
// combo box, and asks it whether those keys are wanted (WM_GETDLGCODE).
#pragma once

#include "platform/types.h"

namespace platform::controls {

inline constexpr const char* kEditClass = "edit";
extern const WindowProcedure edit_procedure;

}  // namespace platform::controls
