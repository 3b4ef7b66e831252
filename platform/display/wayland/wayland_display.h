// Real windows on a Wayland compositor (wayland-client, xdg-shell, wl_shm, xkbcommon).
#pragma once

#include <memory>
#include <string>

#include "display/backend.h"

namespace platform {

// Connects to the compositor WAYLAND_DISPLAY names; nullptr with a one-line *error when there is
// none, or when it lacks what the shell needs (xdg-shell, shared memory, a seat).
std::unique_ptr<Display> make_wayland_display(const std::string& program_name, std::string* error);

}  // namespace platform
