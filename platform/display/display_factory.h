// Choosing the display at start: real windows when a desktop is there.
#pragma once

#include <memory>
#include <string>

#include "display/backend.h"

namespace platform {

// The display named by RIVERODUZU_DISPLAY (x11), else the X display when DISPLAY is set; nullptr
// with `error` saying in one line what was tried.
std::unique_ptr<Display> make_desktop_display(const std::string& program_name, std::string* error);

}  // namespace platform
