// Mnemonics in dialogs: the underlined letter of a control's text ("File &Name:") reaches that
// control from the keyboard, as the classic dialog manager has it. Alt+letter, or the letter alone
// when the focused control takes no characters, finds the next control after the focused one (and
// round to it) whose text underlines that letter, letters compared without regard to case, among
// the visible, enabled static texts, group boxes and buttons of the dialog; a static text marked
// SS_NOPREFIX has none. What the found control then does is the dialog manager's: a static text or
// group box hands the focus to the next tab stop after it, a button takes the focus and is pressed.
#pragma once

#include "platform/types.h"

namespace platform {

// The control of `dialog` that the mnemonic `letter` (a UTF-16 unit, as WM_CHAR carries it) names,
// searching from the one after `from` (a control of the dialog, or none); none when no control has
// it.
HWND mnemonic_control(HWND dialog, HWND from, WPARAM letter);

}  // namespace platform
