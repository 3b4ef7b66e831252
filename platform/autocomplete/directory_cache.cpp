#include "autocomplete/directory_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace platform::autocomplete {

namespace {

using Clock = std::chrono::steady_clock;

// Asking the clock for every name would cost more than reading it.
constexpr std::size_t kNamesBetweenClockChecks = 64;

struct DirectoryCloser {
  void operator()(DIR* stream) const { ::closedir(stream); }
};
using DirectoryStream = std::unique_ptr<DIR, DirectoryCloser>;

bool is_dot_or_dot_dot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

bool fits_in_a_line(const char* name) {
  for (const char* c = name; *c; ++c) {
    if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F)
      return false;
  }
  return true;
}

// The entry's kind from the directory itself when it knows it; a symbolic link counts as what it
// points to.
bool names_a_directory(int directory_fd, const dirent& entry) {
  if (entry.d_type == DT_DIR)
    return true;
  if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK)
    return false;
  struct stat target {};
  return ::fstatat(directory_fd, entry.d_name, &target, 0) == 0 && S_ISDIR(target.st_mode);
}

unsigned char folded(char c) {
  return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

// ASCII letters without regard to case, then byte order to keep names that differ only in case
// in a fixed order.
bool sorts_before(const DirectoryEntry& a, const DirectoryEntry& b) {
  std::size_t common = std::min(a.name.size(), b.name.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (folded(a.name[i]) != folded(b.name[i]))
      return folded(a.name[i]) < folded(b.name[i]);
  }
  return a.name.size() != b.name.size() ? a.name.size() < b.name.size() : a.name < b.name;
}

}  // namespace

DirectoryContents read_directory(const std::string& directory, const ReadLimits& limits) {
  DirectoryContents contents;
  DirectoryStream stream(::opendir(directory.c_str()));
  if (!stream)
    return contents;
  const int fd = ::dirfd(stream.get());
  const Clock::time_point deadline = Clock::now() + limits.longest;
  std::size_t names_read = 0;
  while (const dirent* entry = ::readdir(stream.get())) {
    if (is_dot_or_dot_dot(entry->d_name))
      continue;
    if (contents.entries.size() >= limits.most_entries ||
        (++names_read % kNamesBetweenClockChecks == 0 && Clock::now() >= deadline)) {
      contents.complete = false;
      break;
    }
    if (fits_in_a_line(entry->d_name))
      contents.entries.push_back({entry->d_name, names_a_directory(fd, *entry)});
  }
  // readdir gives null both at the end and on an error (a directory removed while it is read):
  // either way what was read is all there is to offer.
  std::sort(contents.entries.begin(), contents.entries.end(), sorts_before);
  return contents;
}

const DirectoryContents& DirectoryCache::contents(const std::string& directory,
                                                  std::size_t word_start) {
  Key key{directory, word_start};
  if (key_ != key) {
    contents_ = read_directory(directory, limits_);
    key_ = std::move(key);
  }
  return contents_;
}

}  // namespace platform::autocomplete
