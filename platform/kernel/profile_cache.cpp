/*
 * Keeps at most one document behind a mutex and hands it out as a shared const pointer, so a
 * reader's document outlives forget or a replacement. A trusted copy costs one stat to confirm;
 * otherwise the file is read again.
 */
#include "kernel/profile_cache.h"

#include "kernel/file_identity.h"
#include "kernel/profile_file.h"

namespace win16::profile {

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
    kept_.reset();
    // A missing file and a failed read both give a null document; only the flag tells them apart.
    return {file.outcome == FileRead::Outcome::failed, nullptr};
  }
  // The kept copy may be untrusted here, when an equal stat proves nothing, so the bytes decide.
  bool sameBytes = kept_ && kept_->path == path && same_identity(kept_->info, file.info) &&
                   kept_->document->bytes() == file.bytes;
  if (!sameBytes) {
    ++parses_;
    kept_ = Kept{path, {}, false, std::make_shared<const ProfileDocument>(std::move(file.bytes))};
  }
  kept_->info = file.info;
  kept_->trusted = times_settled(file.info);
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
