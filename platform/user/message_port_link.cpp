#include "user/message_port_link.h"

#include "kernel/diagnostics.h"
#include "platform/user.h"
#include "user/desktop_launch.h"
#include "user/message_port.h"
#include "user/user_state.h"
#include "user/window_manager.h"

namespace platform {

namespace {
// Messages from other processes wait in the queue at most this many at a time; more are dropped,
// so a flood cannot grow the queue without bound.
constexpr std::size_t kMaxQueued = 4096;
constexpr UINT kFirstRegisteredMessage = 0xC000;
}  // namespace

MessagePortLink::MessagePortLink() = default;
MessagePortLink::~MessagePortLink() = default;

bool MessagePortLink::open() {
  if (port_)
    return true;
  std::string error;
  port_ = MessagePort::open(&error);
  if (!port_) {
    say_once("cannot take messages from other programs: " + error);
    return false;
  }
  UserState::current().display().watch_fd(port_->fd());
  return true;
}

void MessagePortLink::deliver() {
  if (!port_)
    return;
  WindowManager& wm = windows();
  for (const RemoteMessage& m : port_->receive()) {
    // Only registered messages cross between processes: any other message may carry a pointer in
    // lParam, which from another process would point anywhere in ours.
    if (m.message < kFirstRegisteredMessage)
      continue;
    UserState::current().launches().reported_by(m.sender);
    for (HWND top : wm.top_levels()) {
      if (wm.queued() >= kMaxQueued)
        break;
      if (m.window != kEveryTopLevelWindow && m.window != top.value)
        continue;
      Window* t = window(top);
      if (t == nullptr || (t->window_class->style & CS_SAVEBITS))
        continue;
      wm.post(MSG{top, m.message, m.wParam, m.lParam});
    }
  }
}

void post_to_other_processes(UINT message, WPARAM wParam, LPARAM lParam) {
  broadcast_to_processes(RemoteMessage{kEveryTopLevelWindow, message, wParam, lParam}, false);
}

}  // namespace platform
