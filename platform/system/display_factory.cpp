/*
 * Picks the display back end from environment variables. A back end named by RIVERODUZU_DISPLAY is
 * final: if it fails, the other is not tried. Without a usable choice, Wayland comes first and X11
 * second.
 */
#include "system/display_factory.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "display/x11/x11_display.h"
#include "system/wayland_loader.h"

namespace platform {
namespace {

// A variable set to an empty text counts as not set.
bool is_set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

std::unique_ptr<Display> make_desktop_display(const std::string& program_name, std::string* error) {
  const char* chosen = std::getenv("RIVERODUZU_DISPLAY");
  const std::string_view choice = chosen != nullptr ? chosen : "";
  if (choice == "wayland") {
    return load_wayland_display(program_name, error);
  }
  if (choice == "x11") {
    return make_x11_display(program_name, error);
  }
  if (!choice.empty()) {
    std::fprintf(stderr, "%s: RIVERODUZU_DISPLAY=\"%s\" is neither x11 nor wayland; ignored\n",
                 program_name.c_str(), chosen);
  }
  if (is_set("WAYLAND_DISPLAY")) {
    // Kept apart from *error because a Wayland failure is final only when DISPLAY is not set;
    // otherwise it is dropped and X11 is tried.
    std::string wayland_error;
    if (auto display = load_wayland_display(program_name, &wayland_error)) {
      return display;
    }
    if (!is_set("DISPLAY")) {
      *error = wayland_error;
      return nullptr;
    }
  }
  if (!is_set("DISPLAY")) {
    *error =
        "no display to open: DISPLAY and WAYLAND_DISPLAY are not set; an X or Wayland display "
        "is needed";
    return nullptr;
  }
  return make_x11_display(program_name, error);
}

}  // namespace platform
