// A test's own window system on the headless display, with a program running in it.
//
// The program (a WinMain, or any code that runs dialogs) runs on a thread of its own, but never at
// the same time as the test: the two hand control to each other. The test queues input and calls
// idle() (every input call does), which lets the program run until it has nothing left to do;
// then the test looks at windows, texts, pixels and files, and may call the classic API directly.
// A program that does not become idle within the watchdog's time fails the test.
//
// Each session has its own settings directory (XDG_CONFIG_HOME) and runtime directory
// (XDG_RUNTIME_DIR), removed at the end.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "display/headless/headless_display.h"
#include "platform/win16.h"
#include "system/system.h"

namespace testing_support {

using WinMainFunction = int (*)(HINSTANCE, HINSTANCE, LPSTR, int);

struct SessionOptions {
  platform::ScreenMetrics metrics;
  int scale = 1;  // the headless display's: real pixels per logical one, each way
  platform::gdi::FrameMetrics frame;  // the sizes of window frames
  // idle() also waits for the answers the program awaits from its other threads (the path
  // suggestions), as they come before a person looks. Off for a test that holds those threads.
  bool wait_for_other_threads = true;
};

class Session {
 public:
  Session();
  explicit Session(SessionOptions options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  platform::HeadlessDisplay& display() { return *display_; }
  platform::System& system() { return *system_; }
  HINSTANCE register_module(const win16::ModuleDefinition& module);

  // Starts WinMain of `module` on the program thread; returns once it is idle (or has ended).
  void start(WinMainFunction win_main, const win16::ModuleDefinition& module);
  // Runs any code as the program would (for code that runs modal loops); returns when idle.
  void run(std::function<void()> program);
  bool running() const;
  int exit_code() const { return exit_code_; }

  // Lets the program run until it has nothing left to do (see SessionOptions).
  void idle();
  // Lets the program run while waiting up to timeout_ms for messages from other processes,
  // until `done` is true.
  bool wait_until(const std::function<bool()>& done, int timeout_ms = 5000);

  // ---- input, as a person gives it (each ends with idle())
  void type(std::string_view utf8);
  void key(unsigned vk, unsigned modifiers = 0);
  void key_down(unsigned vk, unsigned modifiers = 0);
  void key_up(unsigned vk, unsigned modifiers = 0);
  // A key held down long enough for the keyboard to repeat it `repeats` times, then let go.
  void hold_key(unsigned vk, int repeats, unsigned modifiers = 0);
  // Points are in the client coordinates of `hwnd`.
  void click(HWND hwnd, int x, int y);
  void double_click(HWND hwnd, int x, int y);
  void press(HWND hwnd, int x, int y);
  void release(HWND hwnd, int x, int y);
  void move_to(HWND hwnd, int x, int y);
  // A point in window coordinates of a top-level window (outer corner = 0,0): frames, captions.
  void press_at(HWND top, int x, int y, int clicks = 1);
  void release_at(HWND top, int x, int y);
  void move_at(HWND top, int x, int y);
  void click_center(HWND hwnd);
  void close_request(HWND top);
  void quit_request();

  // ---- looking
  std::vector<HWND> top_levels() const;            // visible ones, in creation order
  HWND find_window(std::string_view title) const;  // a visible top-level window by title
  HWND find_child(HWND parent, std::string_view class_name, int nth = 0) const;
  std::string text(HWND hwnd) const;
  std::string class_name(HWND hwnd) const;
  HWND focus() const { return GetFocus(); }
  const platform::Surface& pixels(HWND top);
  // At a scale above 1: the window as a screen at that scale shows it, in real pixels.
  const platform::Surface& real_pixels(HWND top);
  platform::Pixel pixel(HWND hwnd, int x, int y);    // client coordinates of hwnd
  bool save_png(HWND top, const std::string& name);  // under build/screenshots/
  int beeps() const { return display_->beeps(); }

  // What the program made and has not freed: windows, procedure instances, GDI objects and
  // device contexts. All zero after a program that cleaned up.
  struct LiveObjects {
    std::size_t windows = 0;
    std::size_t procedure_instances = 0;
    int device_contexts = 0;
    int bitmaps = 0;
    int brushes = 0;
    int icons = 0;
    friend bool operator==(const LiveObjects&, const LiveObjects&) = default;
  };
  LiveObjects live_objects() const;
  // Prints every message sent to a window procedure to standard error.
  void trace_messages(bool on);

  // ---- the session's own settings directory
  const std::string& config_dir() const { return config_dir_; }
  const std::string& runtime_dir() const { return runtime_dir_; }
  std::string read_config(const std::string& name) const;  // "" when missing
  void write_config(const std::string& name, const std::string& bytes) const;

 private:
  void hand_over_and_wait();
  void idle_hook();
  void queue_key(platform::InputEvent::Kind kind, unsigned vk, unsigned modifiers,
                 bool repeat = false);
  void launch(std::function<void()> program);
  void finish_program();
  platform::InputEvent mouse_event(HWND hwnd, int x, int y, platform::InputEvent::Kind kind);

  std::string config_dir_;
  std::string runtime_dir_;
  std::string saved_config_home_;
  std::string saved_runtime_dir_;
  bool had_config_home_ = false;
  bool had_runtime_dir_ = false;

  platform::HeadlessDisplay* display_ = nullptr;
  std::unique_ptr<platform::System> system_;

  std::mutex mutex_;
  std::condition_variable turn_changed_;
  enum class Turn { test, program } turn_ = Turn::test;
  bool program_running_ = false;
  std::thread program_;
  int exit_code_ = 0;
  unsigned modifiers_ = 0;
  bool wait_for_other_threads_ = true;
};

}  // namespace testing_support
