// The Wayland back end, from its module (display/display_module.h), loaded only when the program
// runs on a Wayland compositor.
#pragma once

#include <memory>
#include <string>

#include "display/backend.h"

namespace platform {

// Loads the module and connects to the compositor WAYLAND_DISPLAY names; nullptr with a one-line
// *error when the module cannot be loaded or the compositor cannot be used.
std::unique_ptr<Display> load_wayland_display(const std::string& program_name, std::string* error);

}  // namespace platform
