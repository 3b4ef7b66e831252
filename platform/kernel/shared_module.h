// The program's own shared modules (the screen-reader bridge, the Wayland back end): built beside
// the program and installed in LIBDIR/riveroduzu of its prefix, loaded with dlopen when first
// needed, so that what they link is mapped only then.
#pragma once

#include <string>

namespace platform {

// Loads `file_name` from beside the program (the build tree), else from where the install puts
// it, and returns the address of its `symbol`; nullptr with *error saying what was tried. The
// module stays loaded for the rest of the process.
void* load_module_symbol(const char* file_name, const char* symbol, std::string* error);

}  // namespace platform
