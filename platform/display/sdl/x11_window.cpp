/*
 * Carries out, through Xlib, the window requests that SDL lacks. Each function given an SDL window
 * first resolves it to an X display and window id with one shared helper, and gives back false (or
 * 0) when that fails. Requests that change something are flushed at once, since Xlib would
 * otherwise hold them in its output buffer. x11_motion_of needs no window: it reads the X event
 * carried in SDL's system message.
 */
#include "display/sdl/x11_window.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

namespace platform::sdl {
namespace {

struct X11Window {
  ::Display* display = nullptr;
  ::Window window = 0;
};

bool x11_window_of(SDL_Window* window, X11Window& out) {
  if (window == nullptr) {
    return false;
  }
  SDL_SysWMinfo info;
  // SDL compares this version with its own before it fills the struct in, so it must be set first.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  out.display = info.info.x11.display;
  out.window = info.info.x11.window;
  return out.display != nullptr;
}

}  // namespace

unsigned long x11_window_id(SDL_Window* window) {
  X11Window x;
  return x11_window_of(window, x) ? x.window : 0;
}

bool x11_motion_of(const SDL_SysWMmsg* message, X11Motion& motion) {
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11) {
    return false;
  }
  const XEvent& event = message->msg.x11.event;
  if (event.type != MotionNotify) {
    return false;
  }
  motion = X11Motion{event.xmotion.window, event.xmotion.x, event.xmotion.y, event.xmotion.x_root,
                     event.xmotion.y_root};
  return true;
}

bool ring_bell(SDL_Window* window) {
  X11Window x;
  if (!x11_window_of(window, x)) {
    return false;
  }
  XBell(x.display, 0);
  XFlush(x.display);
  return true;
}

bool set_class_hint(SDL_Window* window, const std::string& name, const std::string& class_name) {
  X11Window x;
  if (!x11_window_of(window, x)) {
    return false;
  }
  // XClassHint takes pointers to writable, NUL-terminated text, so both strings are copied into
  // buffers that outlive the call.
  std::vector<char> name_text(name.begin(), name.end());
  std::vector<char> class_text(class_name.begin(), class_name.end());
  name_text.push_back('\0');
  class_text.push_back('\0');
  XClassHint hint;
  hint.res_name = name_text.data();
  hint.res_class = class_text.data();
  XSetClassHint(x.display, x.window, &hint);
  XFlush(x.display);
  return true;
}

bool clear_transient_for(SDL_Window* window) {
  X11Window x;
  if (!x11_window_of(window, x)) {
    return false;
  }
  XDeleteProperty(x.display, x.window, XA_WM_TRANSIENT_FOR);
  XFlush(x.display);
  return true;
}

bool clear_icon(SDL_Window* window) {
  X11Window x;
  if (!x11_window_of(window, x)) {
    return false;
  }
  Atom icon = XInternAtom(x.display, "_NET_WM_ICON", False);
  XDeleteProperty(x.display, x.window, icon);
  XFlush(x.display);
  return true;
}

bool sync_with_server(SDL_Window* window) {
  X11Window x;
  if (!x11_window_of(window, x)) {
    return false;
  }
  // False keeps the events that arrive meanwhile in the queue; True would discard them before SDL
  // could read them.
  XSync(x.display, False);
  return true;
}

}  // namespace platform::sdl
