// Collects the exit status of programs that WinExec started, so none is left a zombie, without
// the caller ever waiting.
//
// Each adopted child is watched through a pidfd in an epoll set; one thread of the reaper's own
// (started with the first child, all signals blocked so the program's handlers run elsewhere)
// sleeps in epoll_wait and calls waitpid for exactly the child whose pidfd became readable. It
// never waits for "any child", so children that the program makes itself (fork, popen, system) are
// left to the program. Where a pidfd or the thread cannot be had, a detached thread waits for that
// one child instead.
//
// The reaper belongs to the process that made it: in a copy made by fork() it does nothing and a
// child adopted there gets a waiting thread of its own.
#pragma once

#include <sys/types.h>

#include <mutex>
#include <thread>
#include <unordered_map>

#include "base/unique_fd.h"

namespace platform {

class ChildReaper {
 public:
  ChildReaper();
  ~ChildReaper();
  ChildReaper(const ChildReaper&) = delete;
  ChildReaper& operator=(const ChildReaper&) = delete;

  // Takes over waiting for `child`, a process this process started.
  void adopt(pid_t child);

  // The reaper of this process, for WinExec.
  static ChildReaper& instance();

 private:
  bool watch(pid_t child);
  bool start_thread();
  void run();
  void reap(int pidfd);

  const pid_t owner_;
  UniqueFd epoll_;
  UniqueFd stop_;  // an eventfd: written once to end the thread
  std::mutex mutex_;
  std::unordered_map<int, UniqueFd> pidfds_;  // by descriptor number, as epoll reports them
  std::thread thread_;
};

}  // namespace platform
