/*
 * Splits a command line, finds the program's file and starts it with posix_spawn. `start_line`
 * chooses between an absolute name and a search of PATH; both go through `start_file`, which looks
 * at the file, and `start`, which spawns it and hands the child to the ChildReaper. Each step
 * returns an Attempt, so result and reason travel up together and only `start_program` reports,
 * once, however many directories were tried.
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
#include "kernel/diagnostics.h"
#include "kernel/entry_environment.h"
#include "kernel/start_failure.h"
#include "platform/kernel.h"

namespace platform {
namespace {

constexpr UINT kStarted = 33;
constexpr UINT kNotFound = 2;
constexpr UINT kNotExecutable = 11;

SearchedPath searched_path() {
  SearchedPath searched;
  if (const char* path = std::getenv("PATH")) {
    searched.text = path;
  } else {
    searched.from_environment = false;
    // The first call only asks for the size needed; 0 means the system has no value, and the fixed
    // path below is used.
    std::string fallback(confstr(_CS_PATH, nullptr, 0), '\0');
    if (fallback.empty()) {
      searched.text = "/bin:/usr/bin";
    } else {
      confstr(_CS_PATH, fallback.data(), fallback.size());
      fallback.pop_back();  // the terminator that confstr counts
      searched.text = fallback;
    }
  }
  std::string_view path = searched.text;
  while (true) {
    std::size_t colon = path.find(':');
    std::string_view entry = path.substr(0, colon);
    // `skipped_entries` in start_failure.cpp lists what this test turns away, so the two must
    // change together. "bin:/usr/bin::/bin" gives /usr/bin and /bin.
    if (!entry.empty() && entry.front() == '/') {
      searched.directories.emplace_back(entry);
    }
    if (colon == std::string_view::npos) {
      return searched;
    }
    path.remove_prefix(colon + 1);
  }
}

// What one start came to: started, or the result and the reason why not; `missing` when there was
// no file of that name to start.
struct Attempt {
  // The defaults describe success, so `start` need only fill in `child`.
  UINT result = kStarted;
  std::string reason;
  bool missing = false;
  pid_t child = 0;  // the started process
};

Attempt failed(const std::string& file, int error, bool missing = false) {
  return {win_exec_result_for(error), start_failure_reason(file, error), missing};
}

// The spawn settings that every child gets; owns the posix_spawn objects.
class SpawnSettings {
 public:
  SpawnSettings() {
    // The two results are kept apart because the destructor may destroy only what was initialised.
    have_attributes_ = posix_spawnattr_init(&attributes_) == 0;
    have_actions_ = posix_spawn_file_actions_init(&actions_) == 0;
    if (!have_attributes_ || !have_actions_) {
      return;
    }
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    // Ignored signals stay ignored across exec, so all are set back to default here; otherwise a
    // child would inherit the ignored SIGPIPE and SIGXFSZ of system/startup.cpp. The first call
    // that fails leaves `valid_` false.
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
    // The pointers refer to the strings of `environment`, taken by value so that they are writable
    // and outlive the call; the list must end with a null pointer.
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
    // The "=" is kept as part of the name, so adding "A=1" removes "A=0" but leaves "AB=2".
    const std::string_view name = std::string_view(added).substr(0, added.find('=') + 1);
    std::erase_if(environment,
                  [name](const std::string& entry) { return entry.starts_with(name); });
  }
  environment.insert(environment.end(), launch_environment.begin(), launch_environment.end());
  return environment;
}

// What is started: the command line, split, and the environment the program gets.
struct Start {
  SplitCommandLine line;
  std::vector<std::string> environment;
};

Attempt start(const std::string& file, const Start& what) {
  SpawnSettings settings;
  if (!settings.valid()) {
    return {0, "cannot start " + file + ": the settings of a new process cannot be prepared"};
  }
  // posix_spawn takes pointers to non-const text, hence the copies. The child sees the name as it
  // was typed, not the path where it was found.
  std::string name = what.line.program;
  std::string argument = what.line.argument.value_or(std::string());
  // Without an argument the second element is already the null pointer that ends the list.
  char* argv[] = {name.data(), what.line.argument ? argument.data() : nullptr, nullptr};
  pid_t child = 0;
  int error = settings.spawn(file, argv, what.environment, child);
  if (error != 0) {
    return failed(file, error);  // posix_spawn has collected the failed child itself
  }
  ChildReaper::instance().adopt(child);
  return {.child = child};
}

Attempt start_file(const std::string& file, const Start& what) {
  struct stat status {};
  if (stat(file.c_str(), &status) != 0) {
    // Only these two errors mean that nothing of that name is here; others, such as EACCES, count
    // as a failure worth remembering in the search.
    return failed(file, errno, errno == ENOENT || errno == ENOTDIR);
  }
  // exec would answer EACCES for a directory; catching it first gives result 11 and the right
  // words in place of a talk of permissions.
  if (S_ISDIR(status.st_mode)) {
    return failed(file, EISDIR);
  }
  return start(file, what);
}

Attempt start_from_path(const Start& what) {
  const SplitCommandLine& line = what.line;
  const SearchedPath searched = searched_path();
  std::optional<Attempt> first_failure;
  for (const std::string& directory : searched.directories) {
    Attempt attempt = start_file(directory + "/" + line.program, what);
    if (attempt.result == kStarted) {
      return attempt;
    }
    // If /a/nebbo is not permitted and /b has none, the result is 5; if /b/nebbo starts, the first
    // failure is forgotten. A script whose interpreter is missing also counts, since `start`
    // leaves `missing` false.
    if (!first_failure && !attempt.missing) {
      first_failure = attempt;
    }
  }
  return first_failure.value_or(Attempt{kNotFound, not_found_reason(line.program, searched)});
}

Attempt start_line(const Start& what) {
  const SplitCommandLine& line = what.line;
  // A line that is empty or starts with a space comes here: " nebbo" splits into an empty program
  // and the argument "nebbo". The test also guards the `front()` below.
  if (line.program.empty()) {
    return {kNotFound, "cannot start a program: the command line names none"};
  }
  if (line.program.front() == '/') {
    return start_file(line.program, what);
  }
  if (line.program.find('/') != std::string::npos) {
    return {kNotFound, "cannot start " + line.program +
                           ": a name with a \"/\" must be an absolute path, since programs are "
                           "never taken from the current directory"};
  }
  return start_from_path(what);
}

}  // namespace

SplitCommandLine split_command_line(std::string_view line) {
  std::size_t blank = line.find(' ');
  SplitCommandLine split{std::string(line.substr(0, blank)), std::nullopt};
  // For "nebbo " the blank is at 5 and the size is 6, so no argument is set, rather than an empty
  // one.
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
      // The result says little here, but the reason still carries the system's own text for the
      // error.
      return 0;
  }
}

ProgramStart start_program(std::string_view command_line,
                           const std::vector<std::string>& launch_environment) {
  const Attempt attempt =
      start_line(Start{split_command_line(command_line), environment_with(launch_environment)});
  if (attempt.result != kStarted) {
    say(attempt.reason);
  }
  return {attempt.result, attempt.child};
}

}  // namespace platform
