// The environment a started program gets: the user's, as this program was started with it.
//
// The start-up keeps a copy of the environment before the platform runs, so that what the platform
// sets in its own environment for its own use (a library's settings, say) never reaches a child.
// The variables that belong to this program's own start, the startup-notification ID and the
// activation token, are left out: a child that found them would complete its parent's start.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Keeps a copy of `environment` (the NULL-terminated "NAME=value" array the program started with).
void keep_entry_environment(char** environment);

// The "NAME=value" entries a child is started with: the kept copy or, when none was kept (a test
// that runs a program without the start-up), the present environment; either way without
// DESKTOP_STARTUP_ID and XDG_ACTIVATION_TOKEN.
std::vector<std::string> child_environment();

}  // namespace platform
