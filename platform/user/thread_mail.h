// Work that other threads finish for the program's thread.
//
// A thread posts a task; the message loop runs it on the program's thread at its next turn, the
// mail's descriptor (an eventfd the display watches) waking the loop. Whoever posts holds the mail
// by a shared pointer, so a thread that finishes after the window system has gone posts into a
// mail nobody reads, harmlessly: its task is dropped with the mail.
//
// The mail also counts the answers the program's thread is waiting for, so that a test can wait
// until the program has heard everything it asked other threads for.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "base/unique_fd.h"

namespace platform {

class ThreadMail {
 public:
  // nullptr when no eventfd can be had.
  static std::shared_ptr<ThreadMail> make();

  int fd() const { return fd_.get(); }
  // From any thread.
  void post(std::function<void()> task);
  // On the program's thread: runs the tasks posted so far, in the order they came.
  void run_posted();

  // On the program's thread: an answer is now awaited, or has come (or is no longer wanted).
  void expect_answer() { ++expected_; }
  void answer_settled() { --expected_; }
  int answers_expected() const { return expected_; }

 private:
  explicit ThreadMail(UniqueFd fd) : fd_(std::move(fd)) {}

  UniqueFd fd_;
  std::mutex mutex_;
  std::vector<std::function<void()>> tasks_;
  int expected_ = 0;
};

// The current window system's mail, made (and its descriptor watched) on first use; nullptr when it
// cannot be made.
std::shared_ptr<ThreadMail> thread_mail();
// Runs what other threads have posted, if the mail was ever made (the message loop, each turn).
void run_thread_mail();
// The answers the current window system's program still awaits from other threads.
int thread_answers_expected();

}  // namespace platform
