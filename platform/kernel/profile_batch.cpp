/*
 * Locks a settings file, edits a copy of it in memory, and replaces the file on commit only if the
 * copy's bytes differ from those first read.
 */
#include "kernel/profile_batch.h"

#include <utility>

#include "kernel/profile_cache.h"

namespace win16::profile {

std::unique_ptr<ProfileBatch> ProfileBatch::begin(const std::string& path) {
  std::optional<LockedProfileFile> file = LockedProfileFile::lock(path);
  if (!file) {
    return nullptr;
  }
  std::optional<std::string> bytes = file->read();
  if (!bytes) {
    return nullptr;
  }
  profile_cache().count_parse();
  return std::unique_ptr<ProfileBatch>(new ProfileBatch(path, std::move(*file), std::move(*bytes)));
}

// Members are initialized in their declared order, so before_ copies the bytes before document_
// takes them by move.
ProfileBatch::ProfileBatch(std::string path, LockedProfileFile file, std::string bytes)
    : path_(std::move(path)), file_(std::move(file)), before_(bytes), document_(std::move(bytes)) {}

bool ProfileBatch::commit() {
  if (document_.bytes() == before_) {
    return true;  // nothing to write; a file the lock made goes again
  }
  return file_.replace(document_.bytes());
}

}  // namespace win16::profile
