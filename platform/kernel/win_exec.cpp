/*
 * Turns a command line into a running child process and reports how that went as a small status
 * number. WinExec splits the line, picks between an absolute path and a PATH search, and both
 * routes meet in start_file, which screens out missing files and directories before start spawns
 * the child. Errno values from stat and from posix_spawn go through the same mapping, so both
 * kinds of failure read alike to the caller. A started child passes to the ChildReaper, and
 * nothing here waits for it.
 */
#include "kernel/win_exec.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "kernel/child_reaper.h"
#include "kernel/entry_environment.h"
#include "platform/kernel.h"

namespace platform {
namespace {

constexpr UINT kStarted = 33;
constexpr UINT kNotFound = 2;
constexpr UINT kNotExecutable = 11;

// A PATH that is set but empty is returned as it is, which gives no directories to search; the
// fallback applies only when the variable is absent.
std::string search_path() {
  if (const char* path = std::getenv("PATH")) {
    return path;
  }
  // With no buffer, confstr returns the size it needs, or 0 when the system has no such value,
  // which leaves the string empty.
  std::string fallback(confstr(_CS_PATH, nullptr, 0), '\0');
  if (fallback.empty()) {
    return "/bin:/usr/bin";
  }
  confstr(_CS_PATH, fallback.data(), fallback.size());
  fallback.pop_back();  // the terminator that confstr counts
  return fallback;
}

// Splits the search path at its colons: "/usr/bin::bin:/bin" gives "/usr/bin" and "/bin". The
// views point into the local string, so each kept entry is copied out.
std::vector<std::string> absolute_search_directories() {
  std::vector<std::string> directories;
  const std::string search = search_path();
  std::string_view path = search;
  while (true) {
    std::size_t colon = path.find(':');
    std::string_view entry = path.substr(0, colon);
    if (!entry.empty() && entry.front() == '/') {
      directories.emplace_back(entry);
    }
    // This must come before the prefix is removed: npos + 1 wraps to 0, so nothing would be
    // removed and the loop would never end.
    if (colon == std::string_view::npos) {
      return directories;
    }
    path.remove_prefix(colon + 1);
  }
}

// The spawn settings that every child gets; owns the posix_spawn objects.
class SpawnSettings {
 public:
  // The two init results are kept apart so that the destructor destroys just the objects that were
  // set up. Callers must check valid() before spawn().
  SpawnSettings() {
    have_attributes_ = posix_spawnattr_init(&attributes_) == 0;
    have_actions_ = posix_spawn_file_actions_init(&actions_) == 0;
    if (!have_attributes_ || !have_actions_) {
      return;
    }
    // Blocked and ignored signals both survive an exec, so the child needs an empty mask and a
    // full set of signals to reset.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    valid_ =
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK |
                                                   POSIX_SPAWN_SETSIGDEF) == 0 &&
        posix_spawnattr_setsigmask(&attributes_, &none) == 0 &&
        posix_spawnattr_setsigdefault(&attributes_, &all) == 0 &&
        posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0 &&
        posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1) == 0;
  }
  ~SpawnSettings() {
    if (have_actions_) {
      posix_spawn_file_actions_destroy(&actions_);
    }
    if (have_attributes_) {
      posix_spawnattr_destroy(&attributes_);
    }
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  bool valid() const { return valid_; }

  // 0 with the child's id in `child`, or the errno value that starting it failed with.
  int spawn(const std::string& file, char* const argv[], pid_t& child) const {
    std::vector<std::string> environment = child_environment();
    // These pointers refer to the strings in `environment`, which must stay alive and unchanged
    // until posix_spawn returns.
    std::vector<char*> entries;
    entries.reserve(environment.size() + 1);
    for (std::string& entry : environment) {
      entries.push_back(entry.data());
    }
    entries.push_back(nullptr);
    return posix_spawn(&child, file.c_str(), &actions_, &attributes_, argv, entries.data());
  }

 private:
  bool have_attributes_ = false;
  bool have_actions_ = false;
  bool valid_ = false;
  posix_spawn_file_actions_t actions_{};
  posix_spawnattr_t attributes_{};
};

UINT start(const std::string& file, const SplitCommandLine& line) {
  SpawnSettings settings;
  if (!settings.valid()) {
    return 0;
  }
  // argv needs writable characters, hence the copies. The child sees the name as it was typed in
  // argv[0], while `file` is the path that is run.
  std::string name = line.program;
  std::string argument = line.argument.value_or(std::string());
  char* argv[] = {name.data(), line.argument ? argument.data() : nullptr, nullptr};
  pid_t child = 0;
  int error = settings.spawn(file, argv, child);
  if (error != 0) {
    return win_exec_result_for(error);  // posix_spawn has collected the failed child itself
  }
  ChildReaper::instance().adopt(child);
  return kStarted;
}

// Checking for a directory first gives 11; the exec itself would fail with EACCES, which maps to
// 5.
UINT start_file(const std::string& file, const SplitCommandLine& line) {
  struct stat status {};
  if (stat(file.c_str(), &status) != 0) {
    return win_exec_result_for(errno);
  }
  if (S_ISDIR(status.st_mode)) {
    return kNotExecutable;
  }
  return start(file, line);
}

UINT start_from_path(const SplitCommandLine& line) {
  UINT first_failure = kNotFound;
  for (const std::string& directory : absolute_search_directories()) {
    UINT result = start_file(directory + "/" + line.program, line);
    if (result == kStarted) {
      return result;
    }
    // Only a "not found" is replaced, so the first more telling failure stays: results of 2, 5 and
    // 11 in turn give 5.
    if (first_failure == kNotFound) {
      first_failure = result;
    }
  }
  return first_failure;
}

}  // namespace

SplitCommandLine split_command_line(std::string_view line) {
  std::size_t blank = line.find(' ');
  SplitCommandLine split{std::string(line.substr(0, blank)), std::nullopt};
  // The second test keeps a trailing blank from producing an empty argument.
  if (blank != std::string_view::npos && blank + 1 < line.size()) {
    split.argument = std::string(line.substr(blank + 1));
  }
  return split;
}

UINT win_exec_result_for(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kNotFound;
    case EACCES:
    case EPERM:
    case ETXTBSY:
      return 5;
    case ENOMEM:
    case EAGAIN:
      return 8;
    case ENOEXEC:
    case EISDIR:
    case ELIBBAD:
    case EINVAL:
      return kNotExecutable;
    default:
      return 0;
  }
}

}  // namespace platform

UINT WinExec(LPCSTR commandLine, UINT /*show*/) {
  if (commandLine == nullptr) {
    return 0;
  }
  platform::SplitCommandLine line = platform::split_command_line(commandLine);
  if (line.program.empty()) {
    return platform::kNotFound;
  }
  // Absolute names must be handled before the next test, which refuses a slash anywhere in the
  // name.
  if (line.program.front() == '/') {
    return platform::start_file(line.program, line);
  }
  if (line.program.find('/') != std::string::npos) {
    return platform::kNotFound;
  }
  return platform::start_from_path(line);
}
