// Watches file descriptors for the event loop, which can wait on SDL's event queue alone.
//
// A thread polls the watched descriptors and calls `on_readable` when one of them can be read,
// and `on_signal` when the quit-signal pipe fills. After on_readable it stops looking at the
// descriptors until rearm() says that the loop is waiting again, so a descriptor that stays
// readable gives one wake per wait, never a flood. A descriptor closed without being unwatched is
// dropped.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "display/pipe.h"

namespace platform::sdl {

class FdWatcher {
 public:
  // Starts the thread; nullptr with *error set when it cannot be started. `signal_fd` is read
  // empty by `on_signal` itself.
  static std::unique_ptr<FdWatcher> start(int signal_fd, std::function<void()> on_readable,
                                          std::function<void()> on_signal, std::string* error);
  ~FdWatcher();  // stops and joins the thread
  FdWatcher(const FdWatcher&) = delete;
  FdWatcher& operator=(const FdWatcher&) = delete;

  void watch(int fd);
  // The loop is about to wait: look at the descriptors again if a wake was given since.
  void rearm();

 private:
  FdWatcher(int signal_fd, std::function<void()> on_readable, std::function<void()> on_signal);
  void run();
  bool read_commands(bool& armed);
  void send(char command);
  std::vector<int> watched();
  void forget(int fd);

  int signal_fd_;
  std::function<void()> on_readable_;
  std::function<void()> on_signal_;
  Pipe commands_;
  std::mutex mutex_;
  std::vector<int> fds_;  // guarded by mutex_
  std::atomic<bool> fired_{false};
  std::thread thread_;
};

}  // namespace platform::sdl
