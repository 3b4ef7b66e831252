/*
 * Tries RIVERODUZU_DISPLAY first and DISPLAY second, then leaves the opening itself, and the error
 * text if that fails, to make_x11_display.
 */
#include "display/display_factory.h"

#include <cstdlib>
#include <string_view>

#include "display/x11/x11_display.h"

namespace platform {
namespace {

bool is_set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

}  // namespace

std::unique_ptr<Display> make_desktop_display(const std::string& program_name, std::string* error) {
  const char* chosen = std::getenv("RIVERODUZU_DISPLAY");
  // Unset and empty give the same empty choice, so both fall back to DISPLAY; a non-empty choice
  // other than x11 is refused even when DISPLAY is set.
  const std::string_view choice = chosen != nullptr ? chosen : "";
  if (choice == "x11" || (choice.empty() && is_set("DISPLAY"))) {
    return make_x11_display(program_name, error);
  }
  if (!choice.empty()) {
    *error = "RIVERODUZU_DISPLAY names \"" + std::string(choice) +
             "\", which is not a display this program has (x11)";
    return nullptr;
  }
  *error =
      "no display to open: DISPLAY and WAYLAND_DISPLAY are not set; an X or Wayland display "
      "is needed";
  return nullptr;
}

}  // namespace platform
