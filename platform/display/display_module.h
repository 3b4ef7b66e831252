// The seam between the program and a display back end built as a module of its own
// (libriveroduzu-wayland.so: the program's only user of wayland-client, wayland-cursor and libffi,
// loaded with dlopen only when the program runs on a Wayland compositor).
//
// The module's one exported function makes the back end; what crosses the seam then is the
// Display interface itself. Both sides are built from this tree by the same compiler, each with its
// own copy of the C++ runtime over the one C library, so the standard types the interface passes
// (strings, optionals) mean the same on both sides; the version guards against a module left over
// from another build.
#pragma once

#include <cstddef>

#include "display/backend.h"

namespace platform {

inline constexpr int kDisplayModuleVersion = 1;
inline constexpr char kWaylandModuleName[] = "libriveroduzu-wayland.so";
// `Display* riveroduzu_wayland_open(int version, const char* program_name, char* error,
// std::size_t error_size)`: the back end (to be deleted through its virtual destructor), or
// nullptr with one line in `error`.
inline constexpr char kWaylandOpenSymbol[] = "riveroduzu_wayland_open";
using OpenDisplayFunction = Display* (*)(int version, const char* program_name, char* error,
                                         std::size_t error_size);

}  // namespace platform
