#include "display/x11/event_sources.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform::x11 {
namespace {

void drain(int fd) {
  char buffer[64];
  while (::read(fd, buffer, sizeof buffer) > 0) {
  }
}

}  // namespace

std::unique_ptr<EventSources> EventSources::open(std::string* error) {
  std::unique_ptr<EventSources> sources(new EventSources());
  if (!make_pipe(sources->wake_pipe_)) {
    *error = std::string("cannot make the wake pipe: ") + std::strerror(errno);
    return nullptr;
  }
  sources->signals_ = QuitSignals::install(error);
  if (!sources->signals_) {
    return nullptr;
  }
  return sources;
}

void EventSources::watch(int fd) {
  if (std::find(watched_.begin(), watched_.end(), fd) == watched_.end()) {
    watched_.push_back(fd);
  }
}

void EventSources::wake() {
  const char byte = 1;
  // A full pipe already holds a wake; nothing is lost when this write fails.
  [[maybe_unused]] ssize_t written = ::write(wake_pipe_.write_end.get(), &byte, 1);
}

EventSources::Ready EventSources::wait(int x_fd, int timeout_ms) {
  std::vector<pollfd> fds;
  fds.reserve(3 + watched_.size());
  fds.push_back({x_fd, POLLIN, 0});
  fds.push_back({signals_->fd(), POLLIN, 0});
  fds.push_back({wake_pipe_.read_end.get(), POLLIN, 0});
  for (int fd : watched_) {
    fds.push_back({fd, POLLIN, 0});
  }
  Ready ready;
  int count = ::poll(fds.data(), fds.size(), timeout_ms < 0 ? -1 : timeout_ms);
  if (count <= 0) {
    return ready;  // timed out, or a signal interrupted it: its byte is read next time
  }
  ready.x = fds[0].revents != 0;
  if (fds[1].revents != 0) {
    signals_->drain();
    ready.quit = true;
  }
  if (fds[2].revents != 0) {
    drain(wake_pipe_.read_end.get());
    ready.wake = true;
  }
  for (std::size_t i = 3; i < fds.size(); ++i) {
    if (fds[i].revents & POLLNVAL) {
      // Closed without being unwatched: nothing more can come from it.
      std::erase(watched_, fds[i].fd);
    } else if (fds[i].revents != 0) {
      ready.wake = true;
    }
  }
  return ready;
}

}  // namespace platform::x11
