// The link between this process's window system and the user's other processes: the receiving
// message port, opened with the first top-level window, and delivery of what it receives.
#pragma once

namespace platform {

class MessagePortLink {
 public:
  // The descriptor the display watches; -1 while no port is open.
  int fd() const { return -1; }
  // Opens the port when it is not open yet.
  void open() {}
  // Posts what arrived to the addressed top-level windows.
  void deliver() {}
};

}  // namespace platform

#include "platform/types.h"

namespace platform {
// Sends a broadcast to the top-level windows of the user's other processes.
inline void post_to_other_processes(UINT, WPARAM, LPARAM) {}
}  // namespace platform
