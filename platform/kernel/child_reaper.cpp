#include "kernel/child_reaper.h"

#include <signal.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

#include "base/thread_without_signals.h"

namespace platform {
namespace {

constexpr std::uint64_t kStopMark = UINT64_MAX;

// waitid's id type for "the process of this pidfd" (Linux 5.4), which glibc's idtype_t lacks.
constexpr auto kByPidfd = static_cast<idtype_t>(3);

// Through syscall(): the glibc header that declares pidfd_open cannot be used from C++.
int open_pidfd(pid_t child) {
  return static_cast<int>(syscall(SYS_pidfd_open, child, 0));
}

void wait_for(pid_t child) {
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

// The last resort: a detached thread that waits for this one child.
void wait_on_own_thread(pid_t child) {
  try {
    std::thread(wait_for, child).detach();
  } catch (const std::system_error&) {
    // No thread to be had: the child stays a zombie until this process ends.
  }
}

}  // namespace

ChildReaper::ChildReaper()
    : owner_(getpid()),
      epoll_(epoll_create1(EPOLL_CLOEXEC)),
      stop_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (epoll_ && stop_) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = kStopMark;
    if (epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, stop_.get(), &event) != 0) {
      epoll_.reset();
    }
  }
}

ChildReaper::~ChildReaper() {
  if (!thread_.joinable()) {
    return;
  }
  if (getpid() != owner_) {
    thread_.detach();  // the thread lives only in the process that started it
    return;
  }
  std::uint64_t one = 1;
  if (write(stop_.get(), &one, sizeof one) == static_cast<ssize_t>(sizeof one)) {
    thread_.join();
  } else {
    thread_.detach();
  }
}

ChildReaper& ChildReaper::instance() {
  static ChildReaper reaper;
  return reaper;
}

void ChildReaper::adopt(pid_t child) {
  if (getpid() != owner_ || !watch(child)) {
    wait_on_own_thread(child);
  }
}

bool ChildReaper::watch(pid_t child) {
  std::lock_guard lock(mutex_);
  if (!epoll_ || !start_thread()) {
    return false;
  }
  // A child that has already ended is still a zombie here, so its pidfd can be had.
  UniqueFd pidfd(open_pidfd(child));
  if (!pidfd) {
    return false;
  }
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.u64 = static_cast<std::uint64_t>(pidfd.get());
  if (epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, pidfd.get(), &event) != 0) {
    return false;
  }
  const int number = pidfd.get();
  pidfds_.emplace(number, std::move(pidfd));
  return true;
}

bool ChildReaper::start_thread() {
  if (thread_.joinable()) {
    return true;
  }
  std::optional<std::thread> thread = start_thread_without_signals(&ChildReaper::run, this);
  if (!thread) {
    return false;
  }
  thread_ = std::move(*thread);
  return true;
}

void ChildReaper::run() {
  for (;;) {
    epoll_event events[16];
    int count = epoll_wait(epoll_.get(), events, 16, -1);
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count < 0) {
      return;
    }
    for (int i = 0; i < count; ++i) {
      std::uint64_t data = events[i].data.u64;
      if (data == kStopMark) {
        return;
      }
      reap(static_cast<int>(data));
    }
  }
}

void ChildReaper::reap(int pidfd) {
  // Waiting through the pidfd can only ever collect that very child, even if its id was reused.
  siginfo_t ended{};
  int result;
  do {
    result = waitid(kByPidfd, static_cast<id_t>(pidfd), &ended, WEXITED | WNOHANG);
  } while (result < 0 && errno == EINTR);
  if (result == 0 && ended.si_pid == 0) {
    return;  // not ended after all; keep watching
  }
  // Ended and collected, or already collected elsewhere (ECHILD): stop watching.
  std::lock_guard lock(mutex_);
  epoll_ctl(epoll_.get(), EPOLL_CTL_DEL, pidfd, nullptr);
  pidfds_.erase(pidfd);
}

}  // namespace platform
