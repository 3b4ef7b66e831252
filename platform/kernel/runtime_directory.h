// The runtime directory: where the user's processes meet (their message sockets and the table of
// registered messages).
//
// It is the first of these places that can be used, in this order:
//   1. $XDG_RUNTIME_DIR/win16, when XDG_RUNTIME_DIR is an absolute path;
//   2. /tmp/win16-<uid>;
//   3. win16 in the user's cache directory ($XDG_CACHE_HOME when it is an absolute path, else
//      ~/.cache, which is made with mode 0700 when missing).
// A place is made with mode 0700 when missing. It can be used when it is a real directory (not a
// symbolic link) owned by this user with mode exactly 0700, so that no other user can place or
// read anything in it, when this process may write in it, and when the path of the longest socket
// name (kSocketNameRoom bytes) under it fits in a socket address, so that whether it works never
// depends on the number of digits of a process id. Each place that cannot be used is said once on
// standard error, in one line naming its path and the reason, and the next one is tried. Every
// program that sends to the sockets follows the same order.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace platform {

// The longest name of a socket in the directory: a process id of up to 7 digits (the kernel's
// largest is 4194304), an alternative's "-9", and ".sock".
constexpr std::size_t kSocketNameRoom = 14;

// The directory's path, made when missing; nullopt when no place can be used. Looked up afresh
// on every call, so it follows the environment of the moment.
std::optional<std::string> runtime_directory();

}  // namespace platform
