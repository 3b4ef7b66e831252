// Everything a wait() of the X back end sleeps on, in one poll(): the X connection, the quit-signal
// pipe, the wake pipe that wake() writes from any thread, and the descriptors the window system
// watches (its message port). No thread of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "display/pipe.h"
#include "display/quit_signals.h"

namespace platform::x11 {

class EventSources {
 public:
  // nullptr with *error set when a pipe or a signal handler cannot be made.
  static std::unique_ptr<EventSources> open(std::string* error);

  void watch(int fd);
  void wake();

  struct Ready {
    bool x = false;     // the X connection has something to read
    bool quit = false;  // a quit signal came
    bool wake = false;  // wake() was called or a watched descriptor is readable
  };
  // Waits up to timeout_ms (< 0: without limit) for any source; `x_fd` is -1 once the connection
  // is gone. The signal and wake pipes are read empty.
  Ready wait(int x_fd, int timeout_ms);

 private:
  EventSources() = default;

  std::unique_ptr<QuitSignals> signals_;
  Pipe wake_pipe_;
  std::vector<int> watched_;
};

}  // namespace platform::x11
