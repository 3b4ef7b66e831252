// Where a settings file lives: the Windows directory and the file a profile name stands for.
//
// Finding the file a bare name stands for reads the directory (the name is matched without regard
// to case), so the answer is kept, with the directory's stat, for as long as the directory stays
// as it was: a file made, removed or renamed in it changes its times. That holds for a missing
// file too, so a start without a settings file looks for it once, not at every read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace win16::profile {

// $XDG_CONFIG_HOME when it is an absolute path, otherwise ~/.config; created (mode 0700, parents
// included) when missing. Nothing when it cannot be found or made.
std::optional<std::string> windows_directory();

// The path a profile file name stands for. A name with a '/' is used as it stands. A bare name
// names a file in the Windows directory, matched without regard to case against the files there:
// the lower-case spelling when that exists, otherwise the first match in byte order, so every
// spelling of a name reaches the same file. When none exists, the path of the lower-case name,
// which is how a new file is created. Nothing for an empty name, "." or "..".
std::optional<std::string> profile_path(std::string_view fileName);

struct ProfileLocation {
  std::string path;  // as profile_path() gives it
  // The bare name's file is not there, and the directory has not changed since that was seen.
  bool known_missing = false;
};
// profile_path() with what is known of the file: one stat of the directory while the kept answer
// holds.
std::optional<ProfileLocation> locate_profile(std::string_view fileName);
// Drops the kept answer: this process made, replaced or removed a settings file.
void forget_profile_location();
// How many times a name was looked for in the directory (for tests).
std::uint64_t profile_name_lookups();

// Follows symbolic links at the end of `path` (not in its directories, which rename looks through
// anyway) to the file that a write must replace; a dangling link gives the path it points at.
// Nothing when the chain is too long or cannot be read.
std::optional<std::string> final_target(std::string path);

}  // namespace win16::profile
