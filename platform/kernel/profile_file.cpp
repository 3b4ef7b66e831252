#include "kernel/profile_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "kernel/profile_path.h"

namespace win16::profile {

namespace {

// Gives up after this many rounds of finding the file replaced between opening and locking it.
constexpr int kMaxLockRounds = 1000;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~FileDescriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Closes now and reports whether the close succeeded (it can report a failed write-back).
  bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

template <class Call>
auto retry_on_interrupt(Call call) {
  decltype(call()) result;
  do {
    result = call();
  } while (result < 0 && errno == EINTR);
  return result;
}

std::optional<std::string> read_from(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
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

bool write_all(int fd, const std::string& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    ssize_t put = retry_on_interrupt(
        [&] { return ::write(fd, bytes.data() + written, bytes.size() - written); });
    if (put <= 0) {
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

// The file, open and exclusively locked, and still the one at `path` once the lock is held.
struct LockedFile {
  FileDescriptor fd;
  struct stat info {};
  bool createdEmpty = false;  // this writer made it; remove it again if the write fails
};

std::optional<LockedFile> open_locked(const std::string& path) {
  for (int round = 0; round < kMaxLockRounds; ++round) {
    LockedFile file;
    file.fd = FileDescriptor(retry_on_interrupt(
        [&] { return open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666); }));
    file.createdEmpty = static_cast<bool>(file.fd);
    if (!file.fd) {
      if (errno != EEXIST) {
        return std::nullopt;
      }
      // Opened for writing, though only read through, so that a file the user may not write is
      // refused here rather than replaced by a rename.
      file.fd = FileDescriptor(retry_on_interrupt(
          [&] { return open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); }));
      if (!file.fd && errno == ENOENT) {
        continue;  // removed between the two opens
      }
      if (!file.fd) {
        return std::nullopt;
      }
    }
    if (retry_on_interrupt([&] { return flock(file.fd.get(), LOCK_EX); }) != 0 ||
        fstat(file.fd.get(), &file.info) != 0 || !S_ISREG(file.info.st_mode)) {
      if (file.createdEmpty) {
        unlink(path.c_str());
      }
      return std::nullopt;
    }
    struct stat current {};
    if (stat(path.c_str(), &current) == 0 && same_file(current, file.info)) {
      return file;
    }
  }
  return std::nullopt;
}

bool write_temporary(const std::string& temporary, const std::string& bytes, mode_t mode) {
  if (unlink(temporary.c_str()) != 0 && errno != ENOENT) {
    return false;
  }
  FileDescriptor fd(retry_on_interrupt([&] {
    return open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  }));
  if (!fd) {
    return false;
  }
  bool written = fchmod(fd.get(), mode) == 0 && write_all(fd.get(), bytes) &&
                 retry_on_interrupt([&] { return fsync(fd.get()); }) == 0;
  if (!fd.close() || !written) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool write_locked(const std::string& path, LockedFile& file, const FileEdit& edit) {
  std::optional<std::string> current = read_from(file.fd.get());
  if (!current) {
    return false;
  }
  std::optional<std::string> next = edit(*current);
  if (!next) {
    return false;
  }
  if (*next == *current && !file.createdEmpty) {
    return true;
  }
  std::string temporary = temporary_path_for(path);
  if (!write_temporary(temporary, *next, file.info.st_mode & 07777)) {
    return false;
  }
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  file.createdEmpty = false;
  return true;
}

}  // namespace

std::optional<std::string> read_whole_file(const std::string& path) {
  // Non-blocking, so that a FIFO in the file's place is refused instead of waited on.
  FileDescriptor fd(retry_on_interrupt(
      [&] { return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); }));
  if (!fd) {
    return std::nullopt;
  }
  return read_from(fd.get());
}

bool replace_file_atomically(const std::string& path, const FileEdit& edit) {
  std::optional<std::string> target = final_target(path);
  if (!target) {
    return false;
  }
  std::optional<LockedFile> file = open_locked(*target);
  if (!file) {
    return false;
  }
  bool replaced = write_locked(*target, *file, edit);
  if (file->createdEmpty) {
    unlink(target->c_str());  // still locked, so no other writer has used it
  }
  return replaced;
}

}  // namespace win16::profile
