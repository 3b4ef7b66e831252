// Real windows through SDL2: the display backend that the program runs on when a desktop is there.
//
// Only the files in this folder see SDL or Xlib; everything else knows the backend through
// display/backend.h alone.
#pragma once

#include <memory>
#include <string>

#include "display/backend.h"

namespace platform {

// Opens the desktop's display and returns a backend drawing real windows on it, or nullptr with a
// one-line reason in *error when no display can be opened.
//
// `program_name` names the program to the desktop: windows get WM_CLASS (program_name,
// PROGRAM_NAME in capitals), unless the user set SDL_VIDEO_X11_WMCLASS, which then holds.
//
// Only one SDL display may exist at a time. Its wait() must be called from the thread that made it
// (SDL delivers window events there); wake() may be called from any thread. SIGTERM, SIGINT and
// SIGHUP become a `quit` event while it exists.
std::unique_ptr<Display> make_sdl_display(const std::string& program_name, std::string* error);

}  // namespace platform
