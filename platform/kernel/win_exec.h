// Starting a program from a command line, with no shell: what WinExec does once the desktop has
// been told of the launch (user/desktop_launch.h).
//
// The program name is the text up to the first blank (space); everything after that blank,
// untouched, is the program's one argument, and there is no argument when that text is empty. So
// "nebbo" and "nebbo " pass none, "nebbo  a " passes " a ". No character is special: quotes,
// semicolons, "$(...)", back quotes and globs arrive as they were written.
//
// Finding the program:
//  - A bare name is looked for in the directories of PATH, in order, and nowhere else: empty and
//    relative entries (".", "bin") are skipped, so the current directory is never searched. When
//    PATH is unset the system's default path (confstr _CS_PATH) is used. An entry that holds the
//    name but cannot run it (not permitted, a directory) does not stop the search; when no entry
//    can run it, the result is that of the first such entry.
//  - A name starting with "/" is that file, used as it stands.
//  - Any other name with a "/" in it ("./nebbo", "bin/nebbo") would be found relative to the
//    current directory; it is refused as not found.
//
// The child is started with posix_spawn, which reports a failed exec to the caller. It runs in a
// session of its own (so it outlives the caller's terminal and process group), with standard input
// from /dev/null, standard output and error shared with the caller, no other descriptor of the
// caller, every signal at its default disposition, an empty signal mask, the environment the
// caller started with (less its startup-notification variables: kernel/entry_environment.h) with
// the launch's own entries added, and the caller's current directory. `show` is not used: the
// started program chooses how it shows its window. The child is then handed to the ChildReaper,
// which collects it when it ends, so the caller never waits and no zombie is left.
//
// Results: 33 started; 2 not found; 5 not permitted; 8 out of memory or processes; 11 not an
// executable (a directory, or a file the system cannot run); 0 any other failure. A start that
// fails also says why in one line on standard error: the file and the reason, or for a bare name
// that no directory holds, the directories searched (kernel/start_failure.h).
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform {

struct SplitCommandLine {
  std::string program;
  std::optional<std::string> argument;
};

SplitCommandLine split_command_line(std::string_view line);

struct ProgramStart {
  UINT result = 0;  // the WinExec result
  pid_t child = 0;  // the started process, when result is 33
};

// Starts `line` as WinExec does. `launch_environment` ("NAME=value" entries) is added to the
// child's environment, replacing entries of the same names.
ProgramStart start_program(std::string_view line,
                           const std::vector<std::string>& launch_environment = {});

// The WinExec result for an errno value that starting a program failed with.
UINT win_exec_result_for(int error);

}  // namespace platform
