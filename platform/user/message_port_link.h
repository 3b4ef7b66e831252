// The link between this process's window system and the user's other processes: the receiving
// message port, opened with the first top-level window, and delivery of what it receives into the
// queue, addressed to this process's top-level windows.
#pragma once

#include <memory>

#include "platform/types.h"

namespace platform {

class MessagePort;

class MessagePortLink {
 public:
  MessagePortLink();
  ~MessagePortLink();

  // Opens the port when it is not open yet, and has the display watch it. False, with the reason
  // said on standard error, when it cannot be opened: a window that other programs cannot reach
  // would silently lose what they send it.
  bool open();
  // Posts what arrived to the addressed top-level windows.
  void deliver();

 private:
  std::unique_ptr<MessagePort> port_;
};

// Sends a broadcast to the top-level windows of the user's other processes.
void post_to_other_processes(UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform
