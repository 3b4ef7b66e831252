// How a screen reader sees each kind of window: its role, from its class and style, and the
// states its style and the window system give it.
#pragma once

#include <cstdint>

#include "accessibility/bridge_abi.h"
#include "user/window.h"

namespace platform::a11y {

Role role_of(const Window& w);
// A top-level window the desktop's tree lists: shown, and not a combo box's drop-down list
// (which the tree shows inside its combo box).
bool is_listed_top_level(const Window& w);
// A dialog built by MessageBox: it holds the message box's icon.
bool is_message_box(const Window& w);
std::uint32_t window_states(const Window& w);

}  // namespace platform::a11y
