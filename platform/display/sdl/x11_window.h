// What SDL does not offer for a window on X11, done through Xlib on SDL's own connection. On any
// other video driver (Wayland) each of these does nothing and returns false.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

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
// The X window behind an SDL window; 0 on other video drivers.
unsigned long x11_window_id(SDL_Window* window);

// A pointer motion as X reported it: the window it happened in, the position within that window
// and on the screen. SDL drops a motion whose window-relative position did not change, which is
// every other step of a window following the pointer; X's own event is never dropped.
struct X11Motion {
  unsigned long window = 0;
  int x = 0;
  int y = 0;
  int root_x = 0;
  int root_y = 0;
};
bool x11_motion_of(const SDL_SysWMmsg* message, X11Motion& motion);

}  // namespace platform::sdl
