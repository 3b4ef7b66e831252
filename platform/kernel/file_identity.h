// Telling from a stat whether a file or a folder is still the one seen before.
//
// File and folder times come from the kernel's coarse clock: a change made within the clock tick
// of an earlier look can leave the time as it was. So what was seen is trusted only when its times
// lie before the tick in which it was looked at.
#pragma once

#include <sys/stat.h>
#include <time.h>

namespace win16::profile {

inline bool same_time(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The same file, unchanged as far as its inode tells: device, inode, size and both times.
inline bool same_identity(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         same_time(a.st_mtim, b.st_mtim) && same_time(a.st_ctim, b.st_ctim);
}

inline bool before_current_tick(const timespec& fileTime) {
  timespec now{};
  if (clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0) {
    return false;
  }
  return fileTime.tv_sec < now.tv_sec ||
         (fileTime.tv_sec == now.tv_sec && fileTime.tv_nsec < now.tv_nsec);
}

// True when a later change of the file will show in its stat.
inline bool times_settled(const struct stat& info) {
  return before_current_tick(info.st_mtim) && before_current_tick(info.st_ctim);
}

}  // namespace win16::profile
