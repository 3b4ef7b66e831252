/*
 * Holds a countdown and a flag in atomics, which turn a chosen file step into an error with errno
 * set.
 */
#include "kernel/profile_faults.h"

#include <atomic>
#include <cerrno>

namespace win16::profile {

namespace {

std::atomic<int> stepsBeforeFailure{-1};
std::atomic<bool> readsFail{false};

}  // namespace

void fail_write_step_after(int steps) {
  stepsBeforeFailure = steps;
}

void fail_reads(bool failing) {
  readsFail = failing;
}

bool write_step_fails() {
  int left = stepsBeforeFailure.load();
  // The count stops at -1: from 1, the calls see 1, 0 and -1, and the second fails.
  while (left >= 0 && !stepsBeforeFailure.compare_exchange_weak(left, left - 1)) {
  }
  if (left != 0) {
    return false;
  }
  errno = ENOSPC;
  return true;
}

bool read_fails() {
  if (!readsFail) {
    return false;
  }
  errno = EACCES;
  return true;
}

}  // namespace win16::profile
