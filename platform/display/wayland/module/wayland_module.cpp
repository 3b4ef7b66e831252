// libriveroduzu-wayland.so's one entry: the Wayland back end, made for the program that loaded it.
#include <cstdio>
#include <string>

#include "display/display_module.h"
#include "display/wayland/wayland_display.h"

// The version is compared before any C++ object crosses the boundary, as both sides must agree on
// Display's layout. On success the caller owns the result and `error` is untouched; otherwise null
// is returned with the reason, cut to `error_size`.
extern "C" __attribute__((visibility("default"))) platform::Display* riveroduzu_wayland_open(
    int version, const char* program_name, char* error, std::size_t error_size) {
  std::string why;
  if (version != platform::kDisplayModuleVersion) {
    why = "libriveroduzu-wayland.so is from another build (version " + std::to_string(version) +
          " asked, " + std::to_string(platform::kDisplayModuleVersion) + " here)";
  } else if (auto display = platform::make_wayland_display(program_name, &why)) {
    return display.release();
  }
  std::snprintf(error, error_size, "%s", why.c_str());
  return nullptr;
}
