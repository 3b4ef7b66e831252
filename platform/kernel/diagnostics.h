// Lines the platform writes on standard error when something the program relies on cannot be
// had: each names the program, then what failed and why, on one line.
#pragma once

#include <string>

namespace platform {

// The program's name as the user started it, without its directory.
std::string program_name();

// Writes "<program>: <text>" and a line end to standard error.
void say(const std::string& text);

// As say(), but a line this process said before is not said again: a failure that every later
// look-up meets again (an unusable directory, say) is told once.
void say_once(const std::string& text);

}  // namespace platform
