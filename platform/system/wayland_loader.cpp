/*
 * Looks up the open function in the Wayland module by name and calls it, turning a failure of
 * either step into *error.
 */
#include "system/wayland_loader.h"

#include <array>

#include "display/display_module.h"
#include "kernel/shared_module.h"

namespace platform {

std::unique_ptr<Display> load_wayland_display(const std::string& program_name, std::string* error) {
  std::string why;
  auto open = reinterpret_cast<OpenDisplayFunction>(
      load_module_symbol(kWaylandModuleName, kWaylandOpenSymbol, &why));
  if (open == nullptr) {
    *error = "the Wayland back end cannot be loaded: " + why;
    return nullptr;
  }
  // Filled with zeros, so it reads as an empty text if the module writes no message.
  std::array<char, 512> said{};
  std::unique_ptr<Display> display(
      open(kDisplayModuleVersion, program_name.c_str(), said.data(), said.size()));
  if (!display) {
    *error = said.data();
  }
  return display;
}

}  // namespace platform
