// Reading a settings file, and replacing it as one atomic step under a lock.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace win16::profile {

// The file's bytes; nothing when it is missing, not a regular file, or cannot be read.
std::optional<std::string> read_whole_file(const std::string& path);

// Given the file's current bytes (empty for a new file), the bytes it should hold, or nothing to
// leave it alone and fail.
using FileEdit = std::function<std::optional<std::string>(const std::string& current)>;

// Replaces the file at `path` with what `edit` makes of it. A symbolic link is followed and its
// target replaced. Holding an exclusive advisory lock on the file itself (the kernel drops it when
// the process dies), the file is re-read, the new bytes go to a temporary file beside it with the
// file's mode, are flushed to disk and renamed over it, so a reader or a crash sees the old file
// or the new one, never a mix. Writers that waited on a lock while the file was replaced under
// them notice and lock the new file. Returns false, with the old file as it was, when anything
// fails; true also when the edit leaves the bytes unchanged (then nothing is written).
bool replace_file_atomically(const std::string& path, const FileEdit& edit);

}  // namespace win16::profile
