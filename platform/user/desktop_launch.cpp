/*
 * Starts programs and keeps each launch announced to the desktop until the program reports or its
 * time runs out. WinExec passes the command line to start(), which begins the launch on the
 * display, runs the program with the environment handed back and queues the launch in waiting_. An
 * entry leaves that list through reported_by() or end_overdue(), which end the launch on the
 * display as they remove it; the destructor ends those left.
 */
#include "user/desktop_launch.h"

#include <unistd.h>

#include <algorithm>

#include "kernel/win_exec.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "user/user_state.h"

namespace platform {
namespace {

constexpr UINT kFirstStarted = 32;

LaunchRequest request_for(std::string_view command_line, DisplayWindowId from) {
  const std::string program = split_command_line(command_line).program;
  // Only the last path component names the launch: "/usr/bin/edit" gives "edit".
  const std::size_t slash = program.rfind('/');
  std::string binary = slash == std::string::npos ? program : program.substr(slash + 1);
  return LaunchRequest{from, binary, binary};
}

}  // namespace

DesktopLaunches::DesktopLaunches(Display& display) : display_(display) {}

DesktopLaunches::~DesktopLaunches() {
  for (const Waiting& launch : waiting_) {
    display_.end_launch(launch.id);
  }
}

UINT DesktopLaunches::start(std::string_view command_line, DisplayWindowId from) {
  // The launch begins first because the program must be started with the environment it hands
  // back.
  const LaunchHandoff handoff = display_.begin_launch(request_for(command_line, from));
  const ProgramStart started = start_program(command_line, handoff.environment);
  // No id means that there is no launch to end later, so nothing is queued.
  if (handoff.id.empty()) {
    return started.result;
  }
  if (started.result < kFirstStarted) {
    display_.end_launch(handoff.id);
  } else {
    waiting_.push_back({handoff.id, started.child, Clock::now() + time_limit_});
  }
  return started.result;
}

void DesktopLaunches::reported_by(pid_t sender) {
  if (waiting_.empty() || sender <= 0) {
    return;
  }
  const pid_t session = getsid(sender);  // -1 once the sender has gone
  std::erase_if(waiting_, [&](const Waiting& launch) {
    const bool reported = launch.child == sender || launch.child == session;
    if (reported) {
      display_.end_launch(launch.id);
    }
    return reported;
  });
}

int DesktopLaunches::ms_until_next_end(Clock::time_point now) const {
  if (waiting_.empty()) {
    return -1;
  }
  const Clock::time_point next =
      std::min_element(waiting_.begin(), waiting_.end(), [](const Waiting& a, const Waiting& b) {
        return a.deadline < b.deadline;
      })->deadline;
  // Rounded up, so that the wait does not end just short of the deadline and spin.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
  // A deadline already past gives 0, since a negative wait would read as the -1 for nothing
  // waiting.
  return static_cast<int>(std::max<decltype(left)>(0, left));
}

void DesktopLaunches::end_overdue(Clock::time_point now) {
  std::erase_if(waiting_, [&](const Waiting& launch) {
    const bool overdue = launch.deadline <= now;
    if (overdue) {
      display_.end_launch(launch.id);
    }
    return overdue;
  });
}

}  // namespace platform

UINT WinExec(LPCSTR commandLine, UINT /*show*/) {
  if (commandLine == nullptr) {
    return 0;
  }
  // Without a window system there is no display to announce the launch on.
  if (!platform::UserState::has_current()) {
    return platform::start_program(commandLine).result;
  }
  return platform::UserState::current().launches().start(commandLine, GetActiveWindow().value);
}
