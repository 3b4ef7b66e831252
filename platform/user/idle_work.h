// Work the program's thread does when its message loop has nothing else to do: all input handled,
// every window painted and presented, just before it would sleep. For what the first frame does not
// need but a first use should find ready (the window of a list of suggestions, say).
#pragma once

#include <functional>

namespace platform {

// Runs `task` once, at the next turn of the message loop that finds nothing else to do.
void run_when_idle(std::function<void()> task);

// The message loop, with nothing else to do: runs the tasks asked for so far (a task may ask for
// more: those wait for the next idle turn). True when any ran.
bool run_idle_work();

}  // namespace platform
