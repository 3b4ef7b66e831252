#include "user/user_state.h"

#include "user/desktop_launch.h"
#include "user/window_manager.h"

namespace platform {

UserState::UserState(Display& display)
    : display_(display),
      metrics_(display.metrics()),
      windows_(std::make_unique<WindowManager>()),
      launches_(std::make_unique<DesktopLaunches>(display)) {}

// The launches end first, then the windows go, while the rest of the window system (and the
// current UserState) is there for what their destruction sends and frees.
UserState::~UserState() {
  launches_.reset();
  windows_.reset();
}

}  // namespace platform
