// Reading a settings file, and replacing it as one atomic step under a lock.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

#include "base/unique_fd.h"

namespace win16::profile {

// What a read of the file found.
struct FileRead {
  enum class Outcome {
    read,    // `bytes` hold the file and `info` describes it
    absent,  // no file there, or no regular file
    failed,  // the file is there but cannot be read: no permission, too many files, an I/O error
  };
  Outcome outcome = Outcome::absent;
  std::string bytes;
  struct stat info {};
};

// Reads the file at `path` as one open and one pass.
FileRead read_file(const std::string& path);

// A settings file, open and exclusively locked (an advisory lock the kernel drops when the process
// dies), and still the file at its path once the lock is held: writers that waited on a lock while
// the file was replaced under them notice and lock the new file. A symbolic link is followed and
// its target locked. A file this lock made (there was none) is removed again when the lock goes
// without a replace.
class LockedProfileFile {
 public:
  // Nothing when the file cannot be opened for writing or locked.
  static std::optional<LockedProfileFile> lock(const std::string& path);

  LockedProfileFile(LockedProfileFile&&) noexcept = default;
  LockedProfileFile& operator=(LockedProfileFile&&) noexcept = default;
  ~LockedProfileFile();

  // The file's bytes as they are now on disk (empty for a file the lock made).
  std::optional<std::string> read() const;

  // Replaces the file with `bytes`: they go to a temporary file beside it with the file's mode
  // (0600 for a file the lock made), are flushed to disk and renamed over it, so a reader or a
  // crash sees the old file or the new one, never a mix. False, with the old file as it was and no
  // temporary file left, when anything fails.
  bool replace(const std::string& bytes);

 private:
  LockedProfileFile() = default;

  std::string path_;  // the file itself, past any symbolic link
  platform::UniqueFd fd_;
  struct stat info_ {};
  bool createdEmpty_ = false;
};

}  // namespace win16::profile
