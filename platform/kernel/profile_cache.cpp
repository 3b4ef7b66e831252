/*
 * Answers reads of a settings file from one kept document, or reads the file again when its
 * identity may have changed. Each successful disk read records the file's status and decides
 * whether the next read may rely on that status alone. A mutex guards the kept entry, and
 * documents are shared, so one already handed out outlives its replacement.
 */
#include "kernel/profile_cache.h"

#include <time.h>

#include "kernel/profile_file.h"

namespace win16::profile {

namespace {

bool same_time(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool same_identity(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         same_time(a.st_mtim, b.st_mtim) && same_time(a.st_ctim, b.st_ctim);
}

// File times come from the kernel's coarse clock: a file whose time is before the current tick
// shows a later time when it changes again.
bool before_current_tick(const timespec& fileTime) {
  // A file stamped 10.004 passes at tick 10.008, but not while the tick is still 10.004. A failing
  // clock counts as not passed, which only costs another read.
  timespec now{};
  if (clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0) {
    return false;
  }
  return fileTime.tv_sec < now.tv_sec ||
         (fileTime.tv_sec == now.tv_sec && fileTime.tv_nsec < now.tv_nsec);
}

}  // namespace

// The caller must hold mutex_.
bool ProfileCache::still_current(const struct stat& now) const {
  return kept_ && kept_->trusted && same_identity(kept_->info, now);
}

ProfileCache::Read ProfileCache::read(const std::string& path) {
  std::lock_guard<std::mutex> hold(mutex_);
  if (kept_ && kept_->path == path && kept_->trusted) {
    struct stat now {};
    if (stat(path.c_str(), &now) == 0 && still_current(now)) {
      return {false, kept_->document};
    }
  }
  FileRead file = read_file(path);
  if (file.outcome != FileRead::Outcome::read) {
    // An absent or unreadable file also drops what was kept, even if that was for another path.
    kept_.reset();
    return {file.outcome == FileRead::Outcome::failed, nullptr};
  }
  // Equal status is not enough here, so the bytes are compared too; a match keeps the parsed
  // document and leaves the parse count alone.
  bool sameBytes = kept_ && kept_->path == path && same_identity(kept_->info, file.info) &&
                   kept_->document->bytes() == file.bytes;
  if (!sameBytes) {
    ++parses_;
    kept_ = Kept{path, {}, false, std::make_shared<const ProfileDocument>(std::move(file.bytes))};
  }
  kept_->info = file.info;
  kept_->trusted = before_current_tick(file.info.st_mtim) && before_current_tick(file.info.st_ctim);
  return {false, kept_->document};
}

void ProfileCache::forget(const std::string& path) {
  std::lock_guard<std::mutex> hold(mutex_);
  if (kept_ && kept_->path == path) {
    kept_.reset();
  }
}

ProfileCache& profile_cache() {
  static ProfileCache cache;
  return cache;
}

}  // namespace win16::profile
