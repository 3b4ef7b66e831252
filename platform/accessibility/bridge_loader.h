// Finds and loads the ATK module, which is built beside the program and installed in
// LIBDIR/riveroduzu of the program's prefix, only when a screen reader wants it.
#pragma once

#include <string>

#include "accessibility/bridge_abi.h"

namespace platform::a11y {

// The module's start function, or nullptr with *error set. The module stays loaded for the rest
// of the process: GLib's types cannot be unloaded.
StartBridgeFunction load_bridge_module(std::string* error);

}  // namespace platform::a11y
