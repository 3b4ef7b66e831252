// What SDL does not offer for a window on X11, done through Xlib on SDL's own connection. On any
// other video driver (Wayland) each of these does nothing and returns false.
#pragma once

#include <SDL.h>

#include <string>

namespace platform::sdl {

// Rings the display's bell.
bool ring_bell(SDL_Window* window);
// Sets WM_CLASS; done before the window is first shown, since desktops read it once.
bool set_class_hint(SDL_Window* window, const std::string& name, const std::string& class_name);
// Removes WM_TRANSIENT_FOR, which SDL can set but not clear.
bool clear_transient_for(SDL_Window* window);
// Removes _NET_WM_ICON, which SDL can set but not clear.
bool clear_icon(SDL_Window* window);
// Waits until the X server has handled every request so far, so the events they caused (a focus
// change, say) are ready for SDL to read.
bool sync_with_server(SDL_Window* window);


}  // namespace platform::sdl
