// Requests to the window manager, as the desktop's conventions (EWMH) word them: client messages
// to the root window about one of our windows.
#pragma once

#include <X11/Xlib.h>

#include "display/x11/connection.h"

namespace platform::x11 {

// Raise the window and give it the keyboard.
void ask_to_activate(const Connection& connection, ::Window window, Time time);
// Move the window with the pointer, from a press of `button` at (screen_x, screen_y).
void ask_to_move(const Connection& connection, ::Window window, int screen_x, int screen_y,
                 int button);
// Add or remove the modal state of a mapped window.
void ask_to_set_modal(const Connection& connection, ::Window window, bool modal);
// Take one or two states (_NET_WM_STATE_FULLSCREEN...) off a mapped window; `second` may be None.
void ask_to_remove_states(const Connection& connection, ::Window window, Atom first, Atom second);
// Answer the manager's ping: the program still handles its events.
void answer_ping(const Connection& connection, const XClientMessageEvent& ping);

}  // namespace platform::x11
