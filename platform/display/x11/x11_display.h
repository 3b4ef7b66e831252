// Real windows through Xlib: the display back end for X11 desktops.
//
// Only the files in this folder see Xlib; everything else knows the back end through
// display/backend.h alone.
#pragma once

#include <memory>
#include <string>

#include "display/backend.h"

namespace platform {

// Opens the X display named by DISPLAY and returns a back end drawing real windows on it, or
// nullptr with a one-line reason in *error (no server there, a visual that cannot show colours,
// no pipe or signal handler to be had).
//
// `program_name` names the program to the desktop: windows get WM_CLASS (program_name,
// PROGRAM_NAME in capitals), and it starts every line the back end writes on standard error.
//
// Only one X display may exist at a time (it handles SIGTERM, SIGINT and SIGHUP as `quit`
// while it exists). Its wait() must be called from the thread that made it; wake() may be called
// from any thread.
std::unique_ptr<Display> make_x11_display(const std::string& program_name, std::string* error);

}  // namespace platform
