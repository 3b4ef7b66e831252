// The window system of one System: windows, classes, the message queue, focus and capture.
//
// Messages flow in three ways: SendMessage calls a window's procedure at once; PostMessage and the
// display's input (turned into keyboard and mouse messages by input.cpp) go through the queue;
// paint requests are not queued but found when the queue is empty, as the classic loop does.
// Every modal loop (dialogs, message boxes, menus) pulls from the same queue, so every window keeps
// getting its messages whichever loop runs.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/backend.h"
#include "user/window.h"

namespace platform {

class MessagePortLink;

class WindowManager {
 public:
  WindowManager();
  ~WindowManager();

  // ---- windows and classes
  Window* find(HWND hwnd);  // nullptr for a stale or unknown handle
  Window& get(HWND hwnd) { return *find(hwnd); }
  HWND allocate(std::unique_ptr<Window> window);
  void release(HWND hwnd);
  WindowClass* find_class(std::string_view name);
  WindowClass* add_class(WindowClass window_class);
  bool remove_class(std::string_view name);
  std::vector<HWND> top_levels() const;  // in creation order
  std::size_t live_windows() const { return windows_.size(); }

  // ---- the queue
  void post(const MSG& msg);
  std::optional<MSG> take_posted(HWND filter);
  bool has_posted() const { return !queue_.empty(); }
  std::size_t queued() const { return queue_.size(); }
  void post_quit(int code) { quit_code_ = code; }
  std::optional<int> quit_code() const { return quit_code_; }
  void forget_window_messages(HWND hwnd);

  // ---- focus, activation, capture, keys
  HWND focus;
  HWND active;
  HWND capture;
  std::map<unsigned, bool> keys_down;
  POINT last_mouse;

  // A press on a caption being dragged: the window and the press point within it.
  struct CaptionDrag {
    HWND window;
    int offset_x = 0;
    int offset_y = 0;
  };
  std::optional<CaptionDrag> drag;

  // Dialog loops running, innermost last.
  std::vector<HWND> modal_dialogs;

  // Set when the display's quit (a signal, the session's end, a lost display) closes the windows:
  // no user is there to answer them.
  bool quit_unattended = false;

  // Programs switched to the 3D look.
  std::vector<HINSTANCE> three_d_programs;

  std::unique_ptr<MessagePortLink> port;

  // A test's trace of every message sent to a window procedure, for debugging; off when empty.
  std::function<void(HWND, UINT, WPARAM, LPARAM)> trace;

 private:
  std::map<WORD, std::unique_ptr<Window>> windows_;
  std::vector<std::unique_ptr<WindowClass>> classes_;
  std::deque<MSG> queue_;
  std::optional<int> quit_code_;
  WORD next_handle_ = 1;
};

WindowManager& windows();
Window* window(HWND hwnd);

}  // namespace platform
