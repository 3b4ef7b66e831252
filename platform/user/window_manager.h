// The window system of one System: windows, classes, the message queue, focus and capture.
//
// Messages flow in three ways: SendMessage calls a window's procedure at once; PostMessage and the
// display's input (turned into keyboard and mouse messages by input.cpp) go through the queue;
// paint requests are not queued but found when the queue is empty, as the classic loop does.
// Every modal loop (dialogs, message boxes, menus) pulls from the same queue, so every window keeps
// getting its messages whichever loop runs.
//
// Windows live in a checked handle table: a stale handle, or one of another kind (a menu, a GDI
// object), finds nothing. The handles kept here (focus, active window, capture) may outlive their
// window for a moment; every reader checks them with find().
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/handle_table.h"
#include "display/backend.h"
#include "user/window.h"

namespace platform {

class MessagePortLink;

class WindowManager {
 public:
  WindowManager();
  ~WindowManager();

  // ---- windows and classes
  Window* find(HWND hwnd);  // nullptr for a stale, foreign or unknown handle
  HWND allocate(std::unique_ptr<Window> window);
  void release(HWND hwnd);
  WindowClass* find_class(std::string_view name);
  WindowClass* add_class(WindowClass window_class);
  bool remove_class(std::string_view name);
  std::vector<HWND> top_levels() const;  // in creation order
  std::size_t live_windows() const { return windows_.size(); }

  // ---- the queue
  void post(const MSG& msg);
  // The first posted message for `filter` (any window when null), taken off the queue or, with
  // peek_posted, left where it is.
  std::optional<MSG> take_posted(HWND filter);
  std::optional<MSG> peek_posted(HWND filter) const;
  bool has_posted() const { return !queue_.empty(); }
  std::size_t queued() const { return queue_.size(); }
  void post_quit(int code) { quit_code_ = code; }
  std::optional<int> quit_code() const { return quit_code_; }
  void forget_window_messages(HWND hwnd);

  // ---- focus, activation, capture
  HWND focus() const { return focus_; }
  HWND active() const { return active_; }
  HWND capture() const { return capture_; }
  void set_focus(HWND hwnd) { focus_ = hwnd; }
  void set_active(HWND hwnd) { active_ = hwnd; }
  void set_capture(HWND hwnd) { capture_ = hwnd; }
  // A window being destroyed holds the focus, activation, capture or a caption drag no longer.
  void forget_window(HWND hwnd);

  // ---- keys and buttons held down, by VK_ code
  bool is_key_down(unsigned vk) const;
  void set_key_down(unsigned vk, bool down) { keys_down_[vk] = down; }
  void release_all_keys() { keys_down_.clear(); }

  // A press on a caption being dragged: the window and the press point within it.
  struct CaptionDrag {
    HWND window;
    int offset_x = 0;
    int offset_y = 0;
  };
  const std::optional<CaptionDrag>& drag() const { return drag_; }
  void begin_drag(const CaptionDrag& drag) { drag_ = drag; }
  void end_drag() { drag_.reset(); }

  // ---- dialog loops running, innermost last
  const std::vector<HWND>& modal_dialogs() const { return modal_dialogs_; }
  void enter_modal(HWND dialog) { modal_dialogs_.push_back(dialog); }
  void leave_modal(HWND dialog) { std::erase(modal_dialogs_, dialog); }

  // ---- set when the display's quit (a signal, the session's end, a lost display) closes the
  // windows: no user is there to answer them
  bool quit_unattended() const { return quit_unattended_; }
  void set_quit_unattended() { quit_unattended_ = true; }

  // ---- programs switched to the 3D look
  bool is_three_d(HINSTANCE program) const;
  void set_three_d(HINSTANCE program, bool three_d);

  MessagePortLink& port() { return *port_; }

  // A test's trace of every message sent to a window procedure, for debugging; off when empty.
  void set_trace(std::function<void(HWND, UINT, WPARAM, LPARAM)> trace) {
    trace_ = std::move(trace);
  }
  void trace(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) const {
    if (trace_)
      trace_(hwnd, message, wParam, lParam);
  }

 private:
  HandleTable<Window> windows_{handle_ranges::kWindows};
  std::vector<std::unique_ptr<WindowClass>> classes_;
  std::deque<MSG> queue_;
  std::optional<int> quit_code_;
  bool quit_unattended_ = false;
  HWND focus_;
  HWND active_;
  HWND capture_;
  std::map<unsigned, bool> keys_down_;
  std::optional<CaptionDrag> drag_;
  std::vector<HWND> modal_dialogs_;
  std::vector<HINSTANCE> three_d_programs_;
  std::unique_ptr<MessagePortLink> port_;
  std::function<void(HWND, UINT, WPARAM, LPARAM)> trace_;
};

WindowManager& windows();
Window* window(HWND hwnd);

}  // namespace platform
