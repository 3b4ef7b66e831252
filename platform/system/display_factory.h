// Choosing the display at start: real windows when a desktop is there.
#pragma once

#include <memory>
#include <string>

#include "display/backend.h"

namespace platform {

// The desktop's display: Wayland when WAYLAND_DISPLAY names a compositor that can be used, else
// X11 when DISPLAY is set; RIVERODUZU_DISPLAY=x11 or wayland chooses. nullptr with `error` saying
// in one line what was tried.
std::unique_ptr<Display> make_desktop_display(const std::string& program_name, std::string* error);

}  // namespace platform
