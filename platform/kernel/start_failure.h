// Why WinExec could not start a program, in words for the user: the line it writes on standard
// error when a start fails, so that a message box that only says "could not" has its reason beside
// it. Each reason comes from the error that the start itself met (posix_spawn's, or the look at the
// file before it), with what the user can do about it where that is plain.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Where a bare program name was looked for: the search path as it was read, whether it came from
// PATH (or from the system's default, PATH being unset), and the absolute directories searched.
struct SearchedPath {
  std::string text;
  bool from_environment = true;
  std::vector<std::string> directories;
};

// `file` could not be started: the file itself was missing, was a directory, or the start failed
// with `error` (an errno value).
std::string start_failure_reason(const std::string& file, int error);

// No directory of the search path holds `program`.
std::string not_found_reason(const std::string& program, const SearchedPath& searched);

}  // namespace platform
