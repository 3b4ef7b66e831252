#include "display/sdl/x11_error_filter.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <atomic>

namespace platform::sdl {
namespace {

// Xlib's error handler takes no context, so the one to pass other errors on to is kept here.
std::atomic<XErrorHandler> previous_handler{nullptr};

int filter_error(::Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) {
    return 0;
  }
  XErrorHandler previous = previous_handler.load();
  return previous != nullptr ? previous(display, error) : 0;
}

}  // namespace

X11ErrorFilter::X11ErrorFilter() {
  previous_handler.store(XSetErrorHandler(filter_error));
}

X11ErrorFilter::~X11ErrorFilter() {
  XSetErrorHandler(previous_handler.exchange(nullptr));
}

}  // namespace platform::sdl
