// What a screen reader calls a window, and which static text labels which control.
//
// A static text labels the control it stands directly before in its dialog's template (the
// classic rule); where a template lists the label after its control, a static text just left of
// the control on the same row labels it, as a person reading the dialog would pair them.
#pragma once

#include <string>

#include "user/window.h"
#include "user/window_title.h"

namespace platform::a11y {

// Text as a screen reader should say it (user/window_title.h).
using platform::spoken_text;

std::string window_name(const Window& w);
// A message box's message; empty for other windows.
std::string window_description(const Window& w);

// The static text that labels `w`, or a null handle.
HWND label_of(const Window& w);
// The control that the static text `label` labels, or a null handle.
HWND labelled_control(const Window& label);

}  // namespace platform::a11y
