// One message from another process, and its bytes on the wire.
//
// A datagram is exactly 24 bytes, every number little-endian:
//
//   offset size  field
//        0    4  magic, the bytes "W16M"
//        4    1  version, 1
//        5    1  reserved, 0
//        6    2  target window handle in the receiving process; 0xFFFF = every top-level window
//        8    4  message number
//       12    2  wParam
//       14    2  reserved, 0
//       16    8  lParam, a signed integer (a pointer means nothing in another process)
//
// Anything else (another size, magic or version, reserved bytes not 0) is not a message.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "platform/types.h"

namespace platform {

struct RemoteMessage {
  WORD window;  // kEveryTopLevelWindow for all of them
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  // Not on the wire: the process that sent a received message, as the kernel tells it; 0 otherwise.
  pid_t sender = 0;
};

inline constexpr WORD kEveryTopLevelWindow = 0xFFFF;
inline constexpr std::size_t kRemoteMessageBytes = 24;

std::array<unsigned char, kRemoteMessageBytes> encode(const RemoteMessage& message);

// The message in `bytes`, or nullopt when they are not exactly one well-formed datagram.
std::optional<RemoteMessage> decode(std::span<const unsigned char> bytes);

}  // namespace platform
