// SDL wakes its own event wait by sending a client message, on a second X connection, to one of
// the program's windows. When that window is destroyed on the main connection before the server
// reads the message, the server answers BadWindow, and Xlib's default handler prints the error and
// ends the program as soon as SDL closes that connection. The message only ends a wait that has
// ended anyway, so that one error is dropped; every other X error goes to the handler that was in
// place before.
#pragma once

namespace platform::sdl {

class X11ErrorFilter {
 public:
  // Installs the filter (Xlib's handler is one per process; without X it is never called).
  X11ErrorFilter();
  X11ErrorFilter(const X11ErrorFilter&) = delete;
  X11ErrorFilter& operator=(const X11ErrorFilter&) = delete;
  // Puts the previous handler back.
  ~X11ErrorFilter();
};

}  // namespace platform::sdl
