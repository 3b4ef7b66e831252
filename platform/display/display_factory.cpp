#include "display/display_factory.h"

namespace platform {

std::unique_ptr<Display> make_desktop_display(const std::string&, std::string* error) {
  if (error)
    *error = "no desktop display support is built in";
  return nullptr;
}

}  // namespace platform
