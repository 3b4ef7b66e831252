// The message loop's inner step, shared by GetMessage, PeekMessage and every modal loop.
#pragma once

#include <optional>

#include "display/backend.h"
#include "platform/types.h"

namespace platform {

// The next message for `filter` (any window when null): posted messages first, then the
// display's input, messages from other processes and paint requests. With `wait`, sleeps until
// one comes; without, returns nothing when there is none.
std::optional<MSG> next_message(HWND filter, bool remove, bool wait);

// Turns one display event into messages (input.cpp).
void handle_input(const InputEvent& event);

}  // namespace platform
