#include "autocomplete/directory_faults.h"

#include <condition_variable>
#include <mutex>

namespace platform::autocomplete {

namespace {

struct Hold {
  std::mutex mutex;
  std::condition_variable released;
  bool held = false;
  int waiting = 0;
};

// Never destroyed: a lookup's thread may still wait in it while the program ends.
Hold& hold() {
  static Hold* const hold = new Hold();
  return *hold;
}

}  // namespace

void hold_directory_reads(bool held) {
  std::lock_guard lock(hold().mutex);
  hold().held = held;
  hold().released.notify_all();
}

int held_directory_reads() {
  std::lock_guard lock(hold().mutex);
  return hold().waiting;
}

void wait_while_directory_reads_held() {
  std::unique_lock lock(hold().mutex);
  if (!hold().held) {
    return;
  }
  ++hold().waiting;
  hold().released.wait(lock, [] { return !hold().held; });
  --hold().waiting;
}

}  // namespace platform::autocomplete
