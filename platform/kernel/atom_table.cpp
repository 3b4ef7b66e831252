/*
 * Turns a name into a number by its line position in a shared text file, with an in-memory map in
 * front. A call first refuses unusable names, then answers repeats from the map under the mutex.
 * Otherwise it locks the file, reads it, scans the complete lines and appends the name if none
 * matches, all under one lock. The scan also reports how many lines it passed and where the last
 * complete one ends, which give the new number and the write offset.
 */
#include "kernel/atom_table.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/unique_fd.h"
#include "kernel/runtime_directory.h"

namespace platform {
namespace {

// Room for a full table of the longest names; a larger file cannot take more names.
constexpr std::size_t kMaxFileBytes = AtomTable::kCapacity * (AtomTable::kMaxNameBytes + 1);

char ascii_lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Changes A to Z only, so bytes above 127 stay as they are and the result does not depend on the
// locale, which processes may set differently.
std::string lower_case(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), ascii_lower);
  return result;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return ascii_lower(x) == ascii_lower(y);
         });
}

// A line break inside a name would add two lines and shift the numbers of names added later. The
// explicit length 3 keeps the NUL in the search set; without it the set would end before the NUL.
bool is_valid_name(std::string_view name) {
  return !name.empty() && name.size() <= AtomTable::kMaxNameBytes &&
         name.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool lock_exclusively(int fd) {
  while (flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      return false;
    }
  }
  return true;
}

// Reads the first `size` bytes of the file; false when they cannot all be read.
bool read_prefix(int fd, std::size_t size, std::string& contents) {
  contents.resize(size);
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = pread(fd, contents.data() + done, size - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool write_at(int fd, std::string_view bytes, off_t offset) {
  while (!bytes.empty()) {
    ssize_t n = pwrite(fd, bytes.data(), bytes.size(), offset);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
    offset += n;
  }
  return true;
}

struct Scan {
  UINT found = 0;                // the number of the matching line, or 0
  UINT lines = 0;                // complete lines seen
  std::size_t complete_end = 0;  // offset just past the last complete line
};

Scan scan_lines(std::string_view contents, std::string_view name) {
  Scan scan;
  std::size_t start = 0;
  while (scan.lines < AtomTable::kCapacity) {
    std::size_t end = contents.find('\n', start);
    if (end == std::string_view::npos) {
      break;
    }
    if (equal_ignoring_case(contents.substr(start, end - start), name)) {
      scan.found = AtomTable::kFirstNumber + scan.lines;
      return scan;
    }
    ++scan.lines;
    start = end + 1;
    scan.complete_end = start;
  }
  return scan;
}

}  // namespace

AtomTable::AtomTable(std::string file) : file_(std::move(file)) {}

UINT AtomTable::add(std::string_view name) {
  if (!is_valid_name(name) || file_.empty()) {
    errno = EINVAL;
    return 0;
  }
  std::string key = lower_case(name);
  std::lock_guard lock(mutex_);
  if (auto known = known_.find(key); known != known_.end()) {
    return known->second;
  }
  UINT number = find_or_append(name);
  // Failures are not remembered, so a later call tries the file again.
  if (number != 0) {
    known_.emplace(std::move(key), number);
  }
  return number;
}

UINT AtomTable::find_or_append(std::string_view name) const {
  UniqueFd fd(open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd || !lock_exclusively(fd.get())) {
    return 0;
  }
  struct stat status {};
  if (fstat(fd.get(), &status) != 0) {
    return 0;
  }
  if (!S_ISREG(status.st_mode)) {
    errno = EINVAL;
    return 0;
  }
  const auto size = static_cast<std::size_t>(status.st_size);
  // Names within the part that is read are still found in an oversized file; only adding is
  // refused.
  const bool oversized = size > kMaxFileBytes;
  std::string contents;
  if (!read_prefix(fd.get(), std::min(size, kMaxFileBytes), contents)) {
    return 0;
  }
  Scan scan = scan_lines(contents, name);
  if (scan.found != 0) {
    return scan.found;
  }
  if (oversized || scan.lines >= kCapacity) {
    errno = ENOSPC;
    return 0;
  }
  const auto end = static_cast<off_t>(scan.complete_end);
  // Cutting the unfinished line first keeps the new name from being mixed with its remains.
  if (scan.complete_end != contents.size() && ftruncate(fd.get(), end) != 0) {
    return 0;
  }
  std::string line = std::string(name) + '\n';
  if (!write_at(fd.get(), line, end)) {
    (void)ftruncate(fd.get(), end);  // a partial line would be cut by the next writer anyway
    return 0;
  }
  return kFirstNumber + scan.lines;
}

std::string shared_atom_table_file() {
  std::optional<std::string> directory = runtime_directory();
  return directory ? *directory + "/registered-messages" : std::string();
}

}  // namespace platform
