// Startup notification: a launcher that sets DESKTOP_STARTUP_ID shows a busy cursor or a taskbar
// entry until the program says that it has started, by a "remove" message to the root window.
#pragma once

#include <string>

#include "display/x11/connection.h"

namespace platform::x11 {

// The ID the launcher gave this process, or empty.
std::string startup_id_of_environment();

// Sends "remove: ID=..." as the startup-notification messages, from `window` (any of ours).
void complete_startup(const Connection& connection, ::Window window, const std::string& id);

}  // namespace platform::x11
