#include "display/display_factory.h"

#include "display/sdl/sdl_display.h"

namespace platform {

std::unique_ptr<Display> make_desktop_display(const std::string& program_name, std::string* error) {
  return make_sdl_display(program_name, error);
}

}  // namespace platform
