// Drives GLib's default main context from the program's own single-threaded loop.
//
// The program never blocks in GLib. After each turn, the pump asks the context which descriptors
// it waits on and how long until its next timeout (prepare and query), and mirrors that into one
// epoll descriptor, with a timerfd for the timeout. The program watches that one descriptor; when
// it is readable (or the loop is idle anyway), run() checks and dispatches what is ready and then
// prepares the next turn. Nothing spins: a quiet bus leaves the epoll descriptor unreadable.
#pragma once

#include <glib.h>

#include <vector>

#include "base/unique_fd.h"

namespace platform::a11y {

class MainContextPump {
 public:
  MainContextPump();
  ~MainContextPump();
  MainContextPump(const MainContextPump&) = delete;
  MainContextPump& operator=(const MainContextPump&) = delete;

  // False when the descriptors could not be made or the context is another thread's.
  bool ok() const { return ok_; }
  int wait_fd() const { return epoll_.get(); }
  // Dispatches what is ready, then prepares the next turn.
  void run();

 private:
  void check_and_dispatch();
  void prepare();
  void mirror_descriptors();
  void arm_timer(gint timeout_ms);
  void drain_timer();

  GMainContext* context_;
  bool ok_ = false;
  bool prepared_ = false;
  gint max_priority_ = 0;
  std::vector<GPollFD> fds_;
  std::vector<int> mirrored_;  // the descriptors now in the epoll set
  UniqueFd epoll_;
  UniqueFd timer_;
};

}  // namespace platform::a11y
