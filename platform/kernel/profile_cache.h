// The settings file a process last read, kept parsed so that a run of reads costs one open and
// one parse.
//
// A read gives the kept document while the file on disk is the same one, unchanged: the same
// device and inode, size and modification time, and no write of this process since. A file
// changed within the clock tick in which it was read could still show the old time, so such a
// document is checked against the file's bytes once more (without a new parse when they are the
// same) before it is trusted. Writes never use it: they lock the file and read it from disk.
#pragma once

#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "kernel/profile_document.h"

namespace win16::profile {

class ProfileCache {
 public:
  struct Read {
    bool failed = false;                              // the file is there but could not be read
    std::shared_ptr<const ProfileDocument> document;  // null when there is no file
  };
  Read read(const std::string& path);

  // Drops what is kept of `path`, after this process changed the file.
  void forget(const std::string& path);

  // How many times a settings file was read from disk and parsed, by reads and by writes.
  std::uint64_t parses() const { return parses_; }
  void count_parse() { ++parses_; }

 private:
  struct Kept {
    std::string path;
    struct stat info {};
    bool trusted = false;  // the file's time lies before the tick it was read in
    std::shared_ptr<const ProfileDocument> document;
  };
  bool still_current(const struct stat& now) const;

  std::mutex mutex_;
  std::optional<Kept> kept_;
  std::atomic<std::uint64_t> parses_{0};
};

// The process's one cache, as the classic desktop kept one settings file in memory.
ProfileCache& profile_cache();

}  // namespace win16::profile
