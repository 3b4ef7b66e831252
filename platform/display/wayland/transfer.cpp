#include "display/wayland/transfer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "display/pasted_text.h"
#include "display/pipe.h"
#include "display/poll_timeout.h"

namespace platform::wayland {
namespace {

using Clock = std::chrono::steady_clock;

// How long a reader may take over the text we offer.
constexpr auto kTransferLimit = std::chrono::seconds(1);

// Waits until `fd` is ready for `events` or the deadline passes.
bool ready(int fd, short events, Clock::time_point deadline) {
  pollfd item{.fd = fd, .events = events, .revents = 0};
  for (;;) {
    int n = ::poll(&item, 1, poll_ms_until(deadline));
    if (n > 0) {
      return true;
    }
    if (n == 0 || errno != EINTR) {
      return false;
    }
  }
}

// Writing to a pipe whose reader has gone raises SIGPIPE, which would end the program: the signal
// is held back while `write` runs, and one it raised is taken away.
template <typename Write>
void without_sigpipe(Write write) {
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous);
  write();
  const timespec no_wait{};
  while (sigtimedwait(&pipe_signal, nullptr, &no_wait) > 0) {
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace

const char* const kTextTypes[5] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "TEXT",
                                   "STRING"};

const char* best_text_type(const std::vector<std::string>& offered) {
  for (const char* type : kTextTypes) {
    if (std::find(offered.begin(), offered.end(), type) != offered.end()) {
      return type;
    }
  }
  return nullptr;
}

std::string read_offered_text(wl_display* display, const std::vector<std::string>& types,
                              const std::function<void(const char* type, int fd)>& receive) {
  const char* type = best_text_type(types);
  Pipe pipe;
  if (type == nullptr || !make_pipe(pipe)) {
    return {};
  }
  receive(type, pipe.write_end.get());
  pipe.write_end.reset();
  wl_display_flush(display);
  const UniqueFd& fd = pipe.read_end;
  PasteTransfer transfer;
  char chunk[4096];
  for (;;) {
    if (transfer.expired() || !ready(fd.get(), POLLIN, transfer.deadline())) {
      return {};  // the owner passed the time limit
    }
    ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
    if (got > 0) {
      if (!transfer.add(std::string_view(chunk, static_cast<std::size_t>(got)))) {
        break;  // as much as a paste takes: the rest is not read
      }
    } else if (got == 0) {
      break;
    } else if (errno != EINTR && errno != EAGAIN) {
      return {};
    }
  }
  return transfer.text();
}

void send_text(UniqueFd fd, const std::string& text) {
  if (::fcntl(fd.get(), F_SETFL, O_NONBLOCK) != 0) {
    return;
  }
  const auto deadline = Clock::now() + kTransferLimit;
  without_sigpipe([&] {
    std::size_t sent = 0;
    while (sent < text.size() && ready(fd.get(), POLLOUT, deadline)) {
      ssize_t wrote = ::write(fd.get(), text.data() + sent, text.size() - sent);
      if (wrote > 0) {
        sent += static_cast<std::size_t>(wrote);
      } else if (wrote < 0 && errno != EINTR && errno != EAGAIN) {
        break;
      }
    }
  });
}

}  // namespace platform::wayland
