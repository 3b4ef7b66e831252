/*
 * Turns a profile name into a path in two stages: the configuration directory comes from the
 * environment and is made if missing, then the name is matched against the entries there. The last
 * answer is kept in one process-wide slot behind a mutex, keyed by directory, name and the
 * directory's stat, so a repeated lookup costs a stat instead of a scan. Code that changes the
 * directory's files can drop that slot through forget_profile_location(). Following symbolic links
 * is separate and keeps no state.
 */
#include "kernel/profile_path.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "kernel/file_identity.h"
#include "kernel/profile_line.h"

namespace win16::profile {

namespace {

// Bounds final_target(), so links that point at each other end in failure instead of an endless
// loop. Each link uses up one pass and the final file needs one too, so 39 links still resolve and
// 40 do not.
constexpr int kMaxLinkHops = 40;

// An unset, empty or relative HOME falls through to the password database. The result is copied
// into a string because pw_dir points into the local buffer.
std::optional<std::string> home_directory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return std::string(home);
  }
  long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr || found->pw_dir[0] != '/') {
    return std::nullopt;
  }
  return std::string(found->pw_dir);
}

bool is_directory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p: each missing component in turn.
bool make_directories(const std::string& path) {
  // The search starts at 1 to skip the root slash, so "/home/u/.config" makes "/home", "/home/u",
  // then the whole path, where slash is npos.
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string prefix = path.substr(0, slash);
    // EEXIST also covers another process making the component first. It is reported for a plain
    // file too, hence the directory check at the end.
    if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
      return false;
    }
    if (slash == std::string::npos) {
      break;
    }
  }
  return is_directory(path);
}

std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return lower;
}

// lstat() counts a dangling link as existing, so its name stays taken and a write can go on to the
// link's target.
bool entry_exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

// The first name in byte order that matches `name` without regard to case.
std::optional<std::string> find_case_blind(const std::string& directory, std::string_view name) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(directory.c_str()), closedir);
  if (!dir) {
    return std::nullopt;
  }
  std::optional<std::string> best;
  while (dirent* entry = readdir(dir.get())) {
    std::string_view candidate(entry->d_name);
    // readdir() gives no fixed order, so the whole directory is scanned for the smallest match:
    // "WIN.INI" wins over "Win.ini" wherever they appear.
    if (equal_ignoring_case(candidate, name) && (!best || candidate < *best)) {
      best = std::string(candidate);
    }
  }
  return best;
}

std::string directory_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

// $XDG_CONFIG_HOME or ~/.config as the environment names it, without looking at the disk.
std::optional<std::string> configured_directory() {
  std::string directory;
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  if (configHome != nullptr && configHome[0] == '/') {
    directory = configHome;
  } else {
    std::optional<std::string> home = home_directory();
    if (!home) {
      return std::nullopt;
    }
    directory = *home + "/.config";
  }
  // Trailing slashes go so that "/cfg/" and "/cfg" compare equal in the kept answer; a lone "/"
  // stays.
  while (directory.size() > 1 && directory.back() == '/') {
    directory.pop_back();
  }
  return directory;
}

// The directory's stat, made first when it is missing.
std::optional<struct stat> existing_directory(const std::string& directory) {
  struct stat info {};
  if (stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    return info;
  }
  if (!make_directories(directory) || stat(directory.c_str(), &info) != 0) {
    return std::nullopt;
  }
  return info;
}

struct NameInDirectory {
  std::string path;
  bool exists = false;
};

// Trying the lower-case path first saves the directory scan in the common case. With no match that
// same path is returned, marked as not existing.
NameInDirectory find_name(const std::string& directory, std::string_view fileName) {
  std::string lowerPath = directory + "/" + ascii_lower(fileName);
  if (entry_exists(lowerPath)) {
    return {lowerPath, true};
  }
  if (std::optional<std::string> match = find_case_blind(directory, fileName)) {
    return {directory + "/" + *match, true};
  }
  return {lowerPath, false};
}

// The last name looked for, valid while its directory's stat is the same. Every spelling of a
// name stands for the same file.
class KeptLocation {
 public:
  std::optional<NameInDirectory> find(const std::string& directory, std::string_view fileName,
                                      const struct stat& now) {
    // The answer is returned as a copy, since another thread may overwrite the slot once the lock
    // is released.
    std::lock_guard hold(mutex_);
    if (!kept_ || kept_->directory != directory ||
        !equal_ignoring_case(kept_->fileName, fileName) || !kept_->trusted ||
        !same_identity(kept_->info, now)) {
      return std::nullopt;
    }
    return kept_->found;
  }
  void keep(const std::string& directory, std::string_view fileName, const struct stat& info,
            const NameInDirectory& found) {
    std::lock_guard hold(mutex_);
    kept_ = Kept{directory, std::string(fileName), info, times_settled(info), found};
  }
  void forget() {
    std::lock_guard hold(mutex_);
    kept_.reset();
  }

  // Raised by locate_profile() without holding mutex_, so it must be atomic by itself.
  std::atomic<std::uint64_t> lookups{0};

 private:
  struct Kept {
    std::string directory;
    std::string fileName;
    struct stat info {};
    // What times_settled() said of info when the answer was kept. While false, find() ignores the
    // answer and the name is looked for again.
    bool trusted = false;
    NameInDirectory found;
  };
  std::mutex mutex_;
  std::optional<Kept> kept_;
};

KeptLocation& kept_location() {
  static KeptLocation kept;
  return kept;
}

}  // namespace

std::optional<std::string> windows_directory() {
  std::optional<std::string> directory = configured_directory();
  if (!directory || !existing_directory(*directory)) {
    return std::nullopt;
  }
  return directory;
}

std::optional<ProfileLocation> locate_profile(std::string_view fileName) {
  if (fileName.empty() || fileName == "." || fileName == "..") {
    return std::nullopt;
  }
  if (fileName.find('/') != std::string_view::npos) {
    return ProfileLocation{std::string(fileName), false};
  }
  std::optional<std::string> directory = configured_directory();
  // This stat is taken before the search and kept with its result. A file added during the search
  // then leaves the kept stat older than the directory, so the next call can notice the change; a
  // stat taken afterwards would hide it.
  std::optional<struct stat> info = directory ? existing_directory(*directory) : std::nullopt;
  if (!info) {
    return std::nullopt;
  }
  KeptLocation& kept = kept_location();
  std::optional<NameInDirectory> found = kept.find(*directory, fileName, *info);
  if (!found) {
    ++kept.lookups;
    found = find_name(*directory, fileName);
    kept.keep(*directory, fileName, *info, *found);
  }
  return ProfileLocation{found->path, !found->exists};
}

std::optional<std::string> profile_path(std::string_view fileName) {
  std::optional<ProfileLocation> location = locate_profile(fileName);
  if (!location) {
    return std::nullopt;
  }
  return location->path;
}

void forget_profile_location() {
  kept_location().forget();
}

std::uint64_t profile_name_lookups() {
  return kept_location().lookups;
}

std::optional<std::string> final_target(std::string path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
      return errno == ENOENT ? std::optional(path) : std::nullopt;
    }
    if (!S_ISLNK(info.st_mode)) {
      return path;
    }
    // One byte more than the reported size lets a link that grew since lstat() show up as a full
    // buffer, which is refused below as possibly cut short. Some file systems report size 0, hence
    // the fallback.
    std::vector<char> buffer(info.st_size > 0 ? static_cast<std::size_t>(info.st_size) + 1 : 4096);
    ssize_t length = readlink(path.c_str(), buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) {
      return std::nullopt;
    }
    std::string target(buffer.data(), static_cast<std::size_t>(length));
    // A relative target counts from the link's own directory: "/a/b.ini" pointing at "../c.ini"
    // becomes "/a/../c.ini", and the ".." is left for the kernel to resolve.
    if (target.front() != '/') {
      target.insert(0, directory_of(path) + "/");
    }
    path = std::move(target);
  }
  return std::nullopt;
}

}  // namespace win16::profile
