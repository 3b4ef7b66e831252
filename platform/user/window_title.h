// The name a top-level window goes by on the desktop (window lists, task bars, Alt+Tab) and to a
// screen reader: its caption, or for a window without one (an About box) the text a person reads
// there first, its topmost static text.
#pragma once

#include <string>

#include "platform/types.h"
#include "user/window.h"

namespace platform {

// True for the kinds of static control that show their text (not icons, rectangles or frames).
bool is_text_static_style(DWORD style);

// Text as a person reads it out: mnemonic ampersands removed ("&&" stays one "&"), line breaks
// made blanks.
std::string spoken_text(const std::string& text);

// The topmost static text of a window (the leftmost of those at the same height), spoken; empty
// when it holds none.
std::string first_text(const Window& top);

// The caption of a top-level window as it stands, or its first text when it has none.
std::string desktop_title(const Window& top);

// Tells the display the title of the top-level window `w`, or of the one that holds the control `w`
// when that window has no caption (its first text may have changed); once it is on the display.
void update_desktop_title(const Window& w);

}  // namespace platform
