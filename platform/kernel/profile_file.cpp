#include "kernel/profile_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "kernel/profile_faults.h"
#include "kernel/profile_path.h"

namespace win16::profile {

namespace {

using platform::UniqueFd;

// Gives up after this many rounds of finding the file replaced between opening and locking it.
constexpr int kMaxLockRounds = 1000;
// A settings file holds what the user keeps private: a new one is readable by its owner alone.
constexpr mode_t kNewFileMode = 0600;

template <class Call>
auto retry_on_interrupt(Call call) {
  decltype(call()) result;
  do {
    result = call();
  } while (result < 0 && errno == EINTR);
  return result;
}

std::optional<std::string> read_from(int fd, const struct stat& info) {
  if (read_fails()) {
    return std::nullopt;
  }
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  char chunk[65536];
  off_t offset = 0;
  for (;;) {
    ssize_t got = retry_on_interrupt([&] { return pread(fd, chunk, sizeof chunk, offset); });
    if (got < 0) {
      return std::nullopt;
    }
    if (got == 0) {
      return bytes;
    }
    bytes.append(chunk, static_cast<std::size_t>(got));
    offset += got;
  }
}

// One step of a write: the step itself, unless a test has made it fail.
template <class Call>
bool write_step(Call call) {
  return !write_step_fails() && call();
}

bool write_all(int fd, const std::string& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    ssize_t put = -1;
    if (!write_step([&] {
          put = retry_on_interrupt(
              [&] { return ::write(fd, bytes.data() + written, bytes.size() - written); });
          return put > 0;
        })) {
      return false;
    }
    written += static_cast<std::size_t>(put);
  }
  return true;
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// One fixed name per file: only the lock holder uses it, and a crash leaves at most this one.
std::string temporary_path_for(const std::string& path) {
  std::size_t slash = path.rfind('/');
  std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, nameStart) + "." + path.substr(nameStart) + ".writing";
}

bool write_temporary(const std::string& temporary, const std::string& bytes, mode_t mode) {
  if (unlink(temporary.c_str()) != 0 && errno != ENOENT) {
    return false;
  }
  UniqueFd fd;
  bool written = write_step([&] {
    fd.reset(retry_on_interrupt([&] {
      return open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    }));
    return static_cast<bool>(fd);
  });
  if (!written) {
    return false;
  }
  written = write_step([&] { return fchmod(fd.get(), mode) == 0; }) && write_all(fd.get(), bytes) &&
            write_step([&] { return retry_on_interrupt([&] { return fsync(fd.get()); }) == 0; });
  // The close can report a failed write-back, so it counts.
  bool closed = write_step([&] { return ::close(fd.release()) == 0; });
  if (!closed || !written) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

FileRead read_file(const std::string& path) {
  FileRead result;
  // Non-blocking, so that a FIFO in the file's place is refused instead of waited on.
  UniqueFd fd(retry_on_interrupt(
      [&] { return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); }));
  if (!fd) {
    bool missing = errno == ENOENT || errno == ENOTDIR || errno == ENXIO;
    result.outcome = missing ? FileRead::Outcome::absent : FileRead::Outcome::failed;
    return result;
  }
  if (fstat(fd.get(), &result.info) != 0) {
    result.outcome = FileRead::Outcome::failed;
    return result;
  }
  if (!S_ISREG(result.info.st_mode)) {
    result.outcome = FileRead::Outcome::absent;
    return result;
  }
  std::optional<std::string> bytes = read_from(fd.get(), result.info);
  if (!bytes) {
    result.outcome = FileRead::Outcome::failed;
    return result;
  }
  result.outcome = FileRead::Outcome::read;
  result.bytes = std::move(*bytes);
  return result;
}

std::optional<LockedProfileFile> LockedProfileFile::lock(const std::string& path) {
  std::optional<std::string> target = final_target(path);
  if (!target) {
    return std::nullopt;
  }
  for (int round = 0; round < kMaxLockRounds; ++round) {
    LockedProfileFile file;
    file.path_ = *target;
    file.fd_.reset(retry_on_interrupt([&] {
      return open(target->c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    }));
    file.createdEmpty_ = static_cast<bool>(file.fd_);
    if (!file.fd_) {
      if (errno != EEXIST) {
        return std::nullopt;
      }
      // Opened for writing, though only read through, so that a file the user may not write is
      // refused here rather than replaced by a rename.
      file.fd_.reset(retry_on_interrupt(
          [&] { return open(target->c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); }));
      if (!file.fd_ && errno == ENOENT) {
        continue;  // removed between the two opens
      }
      if (!file.fd_) {
        return std::nullopt;
      }
    }
    if (retry_on_interrupt([&] { return flock(file.fd_.get(), LOCK_EX); }) != 0 ||
        fstat(file.fd_.get(), &file.info_) != 0 || !S_ISREG(file.info_.st_mode)) {
      return std::nullopt;  // a file made here goes with `file`
    }
    if (file.createdEmpty_) {
      // Whatever the umask: it may only take bits away, and the owner must keep both.
      file.info_.st_mode = (file.info_.st_mode & ~07777) | kNewFileMode;
    }
    struct stat current {};
    if (stat(target->c_str(), &current) == 0 && same_file(current, file.info_)) {
      return file;
    }
  }
  return std::nullopt;
}

LockedProfileFile::~LockedProfileFile() {
  if (fd_ && createdEmpty_) {
    unlink(path_.c_str());  // still locked, so no other writer has used it
  }
}

std::optional<std::string> LockedProfileFile::read() const {
  return read_from(fd_.get(), info_);
}

bool LockedProfileFile::replace(const std::string& bytes) {
  std::string temporary = temporary_path_for(path_);
  if (!write_temporary(temporary, bytes, info_.st_mode & 07777)) {
    return false;
  }
  if (!write_step([&] { return rename(temporary.c_str(), path_.c_str()) == 0; })) {
    unlink(temporary.c_str());
    return false;
  }
  createdEmpty_ = false;
  return true;
}

}  // namespace win16::profile
