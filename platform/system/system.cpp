#include "system/system.h"

#include "controls/control_classes.h"
#include "user/composition_window.h"

namespace platform {

System::System(std::unique_ptr<Display> display, gdi::FrameMetrics frame)
    : display_(std::move(display)), gdi_(gdi::FontSource::system, frame), user_(*display_) {
  register_window_system_classes();
  register_control_classes();
  register_menu_classes();
  register_composition_class();
}

// The members go in reverse: the window system first (its windows free GDI objects and procedure
// instances), then GDI, the kernel and the display.
System::~System() = default;

}  // namespace platform
