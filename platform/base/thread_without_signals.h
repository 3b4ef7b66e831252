// A thread started with every signal blocked, so that signals always reach the program's own
// thread, where its handlers (the quit pipe, the child reaper's wake) expect to run.
#pragma once

#include <pthread.h>
#include <signal.h>

#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace platform {

// The thread running `function(arguments...)`, or nothing when the system would not start one.
template <class Function, class... Arguments>
std::optional<std::thread> start_thread_without_signals(Function&& function,
                                                        Arguments&&... arguments) {
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  if (pthread_sigmask(SIG_SETMASK, &all, &previous) != 0) {
    return std::nullopt;
  }
  std::optional<std::thread> thread;
  try {
    thread.emplace(std::forward<Function>(function), std::forward<Arguments>(arguments)...);
  } catch (const std::system_error&) {
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return thread;
}

}  // namespace platform
