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

std::string search_path() {
  if (const char* path = std::getenv("PATH")) {
    return path;
  }
  std::string fallback(confstr(_CS_PATH, nullptr, 0), '\0');
  if (fallback.empty()) {
    return "/bin:/usr/bin";
  }
  confstr(_CS_PATH, fallback.data(), fallback.size());
  fallback.pop_back();  // the terminator that confstr counts
  return fallback;
}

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
    if (colon == std::string_view::npos) {
      return directories;
    }
    path.remove_prefix(colon + 1);
  }
}

// The spawn settings that every child gets; owns the posix_spawn objects.
class SpawnSettings {
 public:
  SpawnSettings() {
    have_attributes_ = posix_spawnattr_init(&attributes_) == 0;
    have_actions_ = posix_spawn_file_actions_init(&actions_) == 0;
    if (!have_attributes_ || !have_actions_) {
      return;
    }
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
  int spawn(const std::string& file, char* const argv[], std::vector<std::string> environment,
            pid_t& child) const {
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

// The caller's environment as it started, with the launch's own entries in place of any of the
// same names.
std::vector<std::string> environment_with(const std::vector<std::string>& launch_environment) {
  std::vector<std::string> environment = child_environment();
  for (const std::string& added : launch_environment) {
    const std::string_view name = std::string_view(added).substr(0, added.find('=') + 1);
    std::erase_if(environment,
                  [name](const std::string& entry) { return entry.starts_with(name); });
  }
  environment.insert(environment.end(), launch_environment.begin(), launch_environment.end());
  return environment;
}

struct Start {
  const SplitCommandLine& line;
  const std::vector<std::string>& environment;
};

ProgramStart start(const std::string& file, const Start& what) {
  SpawnSettings settings;
  if (!settings.valid()) {
    return {};
  }
  std::string name = what.line.program;
  std::string argument = what.line.argument.value_or(std::string());
  char* argv[] = {name.data(), what.line.argument ? argument.data() : nullptr, nullptr};
  pid_t child = 0;
  int error = settings.spawn(file, argv, what.environment, child);
  if (error != 0) {
    return {win_exec_result_for(error)};  // posix_spawn has collected the failed child itself
  }
  ChildReaper::instance().adopt(child);
  return {kStarted, child};
}

ProgramStart start_file(const std::string& file, const Start& what) {
  struct stat status {};
  if (stat(file.c_str(), &status) != 0) {
    return {win_exec_result_for(errno)};
  }
  if (S_ISDIR(status.st_mode)) {
    return {kNotExecutable};
  }
  return start(file, what);
}

ProgramStart start_from_path(const Start& what) {
  UINT first_failure = kNotFound;
  for (const std::string& directory : absolute_search_directories()) {
    ProgramStart started = start_file(directory + "/" + what.line.program, what);
    if (started.result == kStarted) {
      return started;
    }
    if (first_failure == kNotFound) {
      first_failure = started.result;
    }
  }
  return {first_failure};
}

}  // namespace

SplitCommandLine split_command_line(std::string_view line) {
  std::size_t blank = line.find(' ');
  SplitCommandLine split{std::string(line.substr(0, blank)), std::nullopt};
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

ProgramStart start_program(std::string_view command_line,
                           const std::vector<std::string>& launch_environment) {
  const SplitCommandLine line = split_command_line(command_line);
  if (line.program.empty() ||
      (line.program.front() != '/' && line.program.find('/') != std::string::npos)) {
    return {kNotFound};
  }
  const std::vector<std::string> environment = environment_with(launch_environment);
  const Start what{line, environment};
  return line.program.front() == '/' ? start_file(line.program, what) : start_from_path(what);
}

}  // namespace platform
