// Starting programs for the user, announced to the desktop: WinExec.
//
// Before a program starts, the desktop is told of the launch through the display (begin_launch:
// on X11 a startup-notification "new:" message whose startup ID holds the time of the launching
// key or click; on Wayland an activation token), so that it can show that something is starting
// and weigh the new window against what the user has done since. What the display hands over
// goes into the started program's environment alone: this process's environment stays as it was.
//
// A launch is over, and the desktop is told so (end_launch), when
//  - the program could not be started;
//  - a message from another process arrives from the started program, or from a process of the
//    session it was started in (each started program gets a session of its own), which is how a
//    program reports its start;
//  - it has waited 15 seconds;
//  - the window system ends.
// A program that completes the launch itself (toolkits do when their first window shows) makes
// the later end a repetition, which the desktop ignores.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "display/backend.h"
#include "platform/types.h"

namespace platform {

class DesktopLaunches {
 public:
  using Clock = std::chrono::steady_clock;

  explicit DesktopLaunches(Display& display);
  ~DesktopLaunches();  // ends the launches still waiting
  DesktopLaunches(const DesktopLaunches&) = delete;
  DesktopLaunches& operator=(const DesktopLaunches&) = delete;

  // Starts `command_line` as WinExec does, for the input that `from` (a top-level window, or 0)
  // is handling; returns WinExec's result.
  UINT start(std::string_view command_line, DisplayWindowId from);

  // A message from another process arrived, sent by process `sender`.
  void reported_by(pid_t sender);

  // Milliseconds until the next launch runs out of time; -1 when none waits.
  int ms_until_next_end(Clock::time_point now = Clock::now()) const;
  // Ends the launches that have waited their time.
  void end_overdue(Clock::time_point now = Clock::now());

  std::size_t waiting() const { return waiting_.size(); }
  // How long a launch waits for its program's report (15 s unless a test sets it).
  void set_time_limit(std::chrono::milliseconds limit) { time_limit_ = limit; }

 private:
  struct Waiting {
    std::string id;
    pid_t child;
    Clock::time_point deadline;
  };

  Display& display_;
  std::vector<Waiting> waiting_;
  std::chrono::milliseconds time_limit_{15'000};
};

}  // namespace platform
