// Sending, posting, getting and dispatching messages; modal loops.
#include <algorithm>

#include "kernel/kernel_state.h"
#include "kernel/procedure_table.h"
#include "platform/win16.h"
#include "user/accessibility_events.h"
#include "user/desktop_launch.h"
#include "user/idle_work.h"
#include "user/message_loop.h"
#include "user/message_port_link.h"
#include "user/paint.h"
#include "user/thread_mail.h"
#include "user/user_state.h"
#include "user/window_manager.h"

namespace platform {

std::optional<MSG> next_message(HWND filter, bool remove, bool wait) {
  WindowManager& wm = windows();
  Display& display = UserState::current().display();
  DesktopLaunches& launches = UserState::current().launches();
  for (;;) {
    if (wm.quit_code()) {
      MSG quit;
      quit.message = WM_QUIT;
      quit.wParam = static_cast<WPARAM>(*wm.quit_code());
      return quit;
    }
    if (auto msg = remove ? wm.take_posted(filter) : wm.peek_posted(filter))
      return msg;
    // Input first, in order; a wake means a watched descriptor (the message port) is readable.
    // Input stops being taken once it has posted a message, so that the keys' state
    // (GetKeyState) is the state at that message while it is handled: Shift let go in the same
    // burst as Shift+Home must not reach Home before it does.
    while (auto event = display.wait(0)) {
      if (event->kind == InputEvent::Kind::wake)
        break;
      handle_input(*event);
      if (wm.peek_posted(filter))
        break;
    }
    wm.port().deliver();
    run_thread_mail();
    launches.end_overdue();
    if (wm.peek_posted(filter))
      continue;
    if (paint_pending()) {
      paint_all();
      continue;
    }
    if (run_idle_work())
      continue;
    accessibility_events().loop_idle();
    if (!wait)
      return std::nullopt;
    // Sleeps until there is input, or until a launch has waited its time.
    if (auto event = display.wait(launches.ms_until_next_end()))
      handle_input(*event);
  }
}

}  // namespace platform

using namespace platform;

LRESULT CallWindowProc(FARPROC procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return KernelState::current().procedures().call(procedure, hwnd, message, wParam, lParam);
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    for (HWND top : windows().top_levels())
      SendMessage(top, message, wParam, lParam);
    return 0;
  }
  Window* w = window(hwnd);
  if (w == nullptr)
    return 0;
  windows().trace(hwnd, message, wParam, lParam);
  return KernelState::current().procedures().call(w->procedure, hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowManager& wm = windows();
  if (hwnd == HWND_BROADCAST) {
    for (HWND top : wm.top_levels())
      wm.post(MSG{top, message, wParam, lParam});
    post_to_other_processes(message, wParam, lParam);
    return TRUE;
  }
  // A null window is accepted: the message is queued for the loop itself, and DispatchMessage
  // ignores it.
  if (hwnd && window(hwnd) == nullptr)
    return FALSE;
  wm.post(MSG{hwnd, message, wParam, lParam});
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  windows().post_quit(exitCode);
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT, UINT) {
  auto next = next_message(hwnd, true, true);
  if (!next)
    return FALSE;
  // Copied before the WM_QUIT test, so the caller finds the exit code in wParam although the
  // result is FALSE.
  if (msg)
    *msg = *next;
  return next->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT, UINT, UINT flags) {
  auto next = next_message(hwnd, (flags & PM_REMOVE) != 0, false);
  if (!next)
    return FALSE;
  if (msg)
    *msg = *next;
  // Unlike GetMessage this is TRUE for WM_QUIT as well, so callers must check for it themselves.
  return TRUE;
}

BOOL WaitMessage() {
  next_message(HWND(), false, true);
  return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (msg == nullptr)
    return FALSE;
  const bool sys = msg->message == WM_SYSKEYDOWN;
  if (msg->message != WM_KEYDOWN && !sys)
    return FALSE;
  // Typed text arrives as its own characters; only keys whose character is a control code, and
  // Alt combinations (for system-menu keys), are made into characters here.
  WPARAM ch = 0;
  switch (msg->wParam) {
    case VK_BACK:
      // Ctrl+Backspace deletes a word in the key's own handling; it types nothing.
      ch = GetKeyState(VK_CONTROL) < 0 && !sys ? 0 : 8;
      break;
    case VK_TAB:
      ch = 9;
      break;
    case VK_RETURN:
      ch = 13;
      break;
    case VK_ESCAPE:
      ch = 27;
      break;
    default:
      if (sys && msg->wParam == VK_SPACE)
        ch = ' ';
      else if (sys && msg->wParam >= 'A' && msg->wParam <= 'Z')
        ch = msg->wParam + ('a' - 'A');
      else if (sys && msg->wParam >= '0' && msg->wParam <= '9')
        ch = msg->wParam;
      break;
  }
  if (ch == 0)
    return FALSE;
  windows().post(MSG{msg->hwnd, static_cast<UINT>(sys ? WM_SYSCHAR : WM_CHAR), ch, msg->lParam});
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (msg == nullptr || !msg->hwnd)
    return 0;
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

namespace platform {

bool run_modal_loop(const std::function<bool()>& done, const std::function<bool(MSG&)>& filter) {
  // The condition is tested only between messages, so whoever makes it true outside a message
  // handler must post something, as the menu popup does with WM_NULL.
  while (!done()) {
    auto next = next_message(HWND(), true, true);
    if (!next)
      continue;
    MSG msg = *next;
    // False tells the caller that the program is quitting and the loop did not finish its work.
    if (msg.message == WM_QUIT)
      return false;
    // The filter sees each message first, then the dialog's keyboard handling; a message either of
    // them takes is not dispatched.
    if (filter && filter(msg))
      continue;
    HWND top = top_level_of(msg.hwnd);
    Window* t = window(top);
    if (t && t->is_dialog && IsDialogMessage(top, &msg))
      continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return true;
}

}  // namespace platform
