/*
 * Runs a thread that polls a command pipe, the signal descriptor and the watched descriptors, and
 * turns what it finds into callbacks. Other threads change the list under a mutex or set a flag,
 * then write a command byte to wake the poll. Both callbacks run on the watcher's thread. After
 * on_readable the watched descriptors are left out of the poll until rearm() sends its command.
 */
#include "display/sdl/fd_watcher.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace platform::sdl {
namespace {

constexpr char kArm = 'a';
constexpr char kListChanged = 'l';
constexpr char kStop = 'q';

}  // namespace

std::unique_ptr<FdWatcher> FdWatcher::start(int signal_fd, std::function<void()> on_readable,
                                            std::function<void()> on_signal, std::string* error) {
  std::unique_ptr<FdWatcher> watcher(
      new FdWatcher(signal_fd, std::move(on_readable), std::move(on_signal)));
  // The pipe must exist before the thread starts, since run() polls it at once.
  if (!make_pipe(watcher->commands_)) {
    *error = std::string("cannot make the watcher's pipe: ") + std::strerror(errno);
    return nullptr;
  }
  try {
    watcher->thread_ = std::thread([w = watcher.get()] { w->run(); });
  } catch (const std::system_error& failure) {
    *error = std::string("cannot start the watcher thread: ") + failure.what();
    return nullptr;
  }
  return watcher;
}

FdWatcher::FdWatcher(int signal_fd, std::function<void()> on_readable,
                     std::function<void()> on_signal)
    : signal_fd_(signal_fd),
      on_readable_(std::move(on_readable)),
      on_signal_(std::move(on_signal)) {}

FdWatcher::~FdWatcher() {
  // There is no thread to stop when start() failed before making one.
  if (thread_.joinable()) {
    send(kStop);
    thread_.join();
  }
}

void FdWatcher::watch(int fd) {
  {
    std::lock_guard lock(mutex_);
    // A descriptor is listed once, however often it is given.
    if (std::find(fds_.begin(), fds_.end(), fd) != fds_.end()) {
      return;
    }
    fds_.push_back(fd);
  }
  // This command has no branch of its own: it ends the current poll, and the next round copies the
  // new list.
  send(kListChanged);
}

void FdWatcher::rearm() {
  // Only the first call after a wake sends a command; further calls cost no write.
  if (fired_.exchange(false)) {
    send(kArm);
  }
}

void FdWatcher::send(char command) {
  // A full pipe already holds commands the thread has not read, so it will wake and look again.
  [[maybe_unused]] ssize_t written = ::write(commands_.write_end.get(), &command, 1);
}

// Returns a copy, so the lock is not held while the thread sleeps in poll.
std::vector<int> FdWatcher::watched() {
  std::lock_guard lock(mutex_);
  return fds_;
}

void FdWatcher::forget(int fd) {
  std::lock_guard lock(mutex_);
  fds_.erase(std::remove(fds_.begin(), fds_.end(), fd), fds_.end());
}

// Returns false when told to stop.
bool FdWatcher::read_commands(bool& armed) {
  char buffer[64];
  ssize_t count;
  // Reads until the pipe is empty, or its leftover bytes would end the next poll at once. A stop
  // command wins over whatever follows it.
  while ((count = ::read(commands_.read_end.get(), buffer, sizeof buffer)) > 0) {
    for (ssize_t i = 0; i < count; ++i) {
      if (buffer[i] == kStop) {
        return false;
      }
      if (buffer[i] == kArm) {
        armed = true;
      }
    }
  }
  return true;
}

void FdWatcher::run() {
  bool armed = true;
  for (;;) {
    std::vector<pollfd> set = {{commands_.read_end.get(), POLLIN, 0}, {signal_fd_, POLLIN, 0}};
    // While disarmed, a descriptor that stays readable would otherwise make poll return over and
    // over.
    if (armed) {
      for (int fd : watched()) {
        set.push_back({fd, POLLIN, 0});
      }
    }
    if (::poll(set.data(), set.size(), -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      std::fprintf(stderr, "fd watcher: poll failed: %s\n", std::strerror(errno));
      return;
    }
    if (set[0].revents != 0 && !read_commands(armed)) {
      return;
    }
    if (set[1].revents != 0) {
      on_signal_();
    }
    bool readable = false;
    for (std::size_t i = 2; i < set.size(); ++i) {
      // poll reports a closed descriptor at once every time, so it has to leave the list.
      if (set[i].revents & POLLNVAL) {
        forget(set[i].fd);
      } else if (set[i].revents != 0) {
        readable = true;
      }
    }
    if (readable && armed) {
      armed = false;
      // Set before the callback, so that a loop woken by it finds the flag in rearm(). The other
      // way round, rearm() could miss it and the thread would stay disarmed.
      fired_.store(true);
      on_readable_();
    }
  }
}

}  // namespace platform::sdl
