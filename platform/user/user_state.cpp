#include "user/user_state.h"

#include "user/window_manager.h"

namespace platform {

UserState::UserState(Display& display)
    : display_(display), metrics_(display.metrics()), windows_(std::make_unique<WindowManager>()) {}

// The windows go first, while the rest of the window system (and the current UserState) is there
// for what their destruction sends and frees.
UserState::~UserState() {
  windows_.reset();
}

}  // namespace platform
