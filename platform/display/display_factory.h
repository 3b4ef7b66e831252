// Choosing the display at start: real windows when a desktop is there.
#pragma once

#include <memory>
#include <string>

#include "display/backend.h"

namespace platform {

// The SDL display, or nullptr with `error` saying what was tried.
std::unique_ptr<Display> make_desktop_display(const std::string& program_name, std::string* error);

}  // namespace platform
