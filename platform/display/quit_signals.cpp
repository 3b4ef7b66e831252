/*
 * Installs one handler for the quit signals, which writes the signal's number to a pipe the event
 * loop can poll. install() records what each signal had before, and the destructor puts that back.
 * The handler finds the pipe through a global descriptor that is -1 when there is none.
 */
#include "display/quit_signals.h"

#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// A signal handler can only reach its pipe through a global; it is set while a QuitSignals lives.
std::atomic<int> g_signal_pipe{-1};

void on_quit_signal(int signal_number) {
  // The handler can run between a failed call and the code that reads its errno, so write must not
  // change it.
  int saved_errno = errno;
  int fd = g_signal_pipe.load();
  if (fd >= 0) {
    char byte = static_cast<char>(signal_number);
    [[maybe_unused]] ssize_t written = ::write(fd, &byte, 1);
  }
  errno = saved_errno;
}

}  // namespace

std::unique_ptr<QuitSignals> QuitSignals::install(std::string* error) {
  std::unique_ptr<QuitSignals> signals(new QuitSignals());
  if (!make_pipe(signals->pipe_)) {
    *error = std::string("cannot make the signal pipe: ") + std::strerror(errno);
    return nullptr;
  }
  // Set before the first handler goes in, so an early signal already has a pipe to go to.
  g_signal_pipe.store(signals->pipe_.write_end.get());
  struct sigaction action {};
  action.sa_handler = on_quit_signal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int signal_number : kSignals) {
    struct sigaction& previous = signals->previous_[signals->installed_];
    // The first call only asks for the present handler; an ignored signal gets no second call.
    if (::sigaction(signal_number, nullptr, &previous) != 0 ||
        (previous.sa_handler != SIG_IGN && ::sigaction(signal_number, &action, &previous) != 0)) {
      *error = std::string("cannot handle signal ") + strsignal(signal_number) + ": " +
               std::strerror(errno);
      return nullptr;  // the destructor puts back the handlers installed so far
    }
    signals->signals_[signals->installed_++] = signal_number;
  }
  return signals;
}

QuitSignals::~QuitSignals() {
  // Handlers go back before the global is cleared and the pipe closes.
  for (std::size_t i = 0; i < installed_; ++i) {
    ::sigaction(signals_[i], &previous_[i], nullptr);
  }
  g_signal_pipe.store(-1);
}

void QuitSignals::drain() {
  char buffer[64];
  // The pipe does not block, so read fails once it is empty and the loop ends.
  while (::read(fd(), buffer, sizeof buffer) > 0) {
  }
}

}  // namespace platform
