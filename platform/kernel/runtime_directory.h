// The runtime directory: where the user's processes meet (their message sockets and the table of
// registered messages).
//
// It is $XDG_RUNTIME_DIR/win16 or, when XDG_RUNTIME_DIR is unset, empty or not an absolute path,
// /tmp/win16-<uid>. It is created with mode 0700 when missing. Whichever it is, it is used only
// when it is a real directory (not a symbolic link) owned by this user with mode exactly 0700, so
// no other user can place or read anything in it.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The directory's path, made when missing; nullopt when it cannot be made or fails the checks.
// Looked up afresh on every call, so it follows the environment of the moment.
std::optional<std::string> runtime_directory();

}  // namespace platform
