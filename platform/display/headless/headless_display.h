// The headless display: windows kept as pixels in memory and input given by a script.
//
// Tests drive it: they queue input events, and when the window system has nothing left to do and
// would sleep, wait() hands control to the test's idle hook (the test thread, in turn), which
// looks at the windows and queues more input. Without a hook it sleeps on its watched descriptors.
// With HEADLESS_FRAMES_DIR set in the environment, every frame presented is saved there as a PNG.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "display/backend.h"
#include "display/pasted_text.h"

namespace platform {

struct HeadlessWindow {
  WindowPlacement placement;
  bool visible = false;
  std::string title;
  // What is shown: as a real back end does, each present copies only its part of the window's
  // pixels (all of them when the size changed), so what a present left out stays as it was.
  Surface pixels;
  // At a scale above 1, the real pixels: each logical pixel a block, text of installed fonts
  // in its own finer pixels, as the X11 and Wayland back ends show them.
  Surface real_pixels;
  Rect last_present;  // the part the last present copied
  // What the window first showed: the pixels presented before it was shown, or else its first
  // present after.
  Surface first_shown;
  Surface icon;
  DisplayWindowId modal_for = 0;
  int presents = 0;
};

// A launch as the headless desktop was told of it.
struct HeadlessLaunch {
  LaunchRequest request;
  std::string id;  // empty when launches are not announced
  bool ended = false;
};

class HeadlessDisplay : public Display {
 public:
  explicit HeadlessDisplay(ScreenMetrics metrics = {}, int scale = 1);

  // ---- for tests
  void queue(const InputEvent& event);
  bool has_queued_input() const { return !input_.empty(); }
  // Called from wait() when nothing is queued and the window system would sleep.
  void set_idle_hook(std::function<void()> hook) { idle_hook_ = std::move(hook); }
  const std::map<DisplayWindowId, HeadlessWindow>& windows() const { return windows_; }
  const HeadlessWindow* find(DisplayWindowId id) const;
  DisplayWindowId active() const { return active_; }
  int beeps() const { return beeps_; }
  void set_metrics(const ScreenMetrics& m) { metrics_ = m; }
  const std::vector<int>& watched_fds() const { return fds_; }
  // True when a watched descriptor is readable now, or becomes so within timeout_ms.
  bool fd_ready(int timeout_ms) const;
  // Where the window system last said the caret of a window is (an input method's spot); none
  // once it said no edit of the window has it.
  std::optional<Rect> caret(DisplayWindowId id) const;
  // Every launch begun so far, oldest first. Announced (off unless a test turns it on), each gets
  // the ID "headless-N", which the program is given as DESKTOP_STARTUP_ID.
  const std::vector<HeadlessLaunch>& launches() const { return launches_; }
  void announce_launches(bool on) { announce_launches_ = on; }

  // ---- Display
  const char* window_system_name() const override { return "headless"; }
  int scale() const override { return scale_; }
  ScreenMetrics metrics() const override { return metrics_; }
  void create_window(DisplayWindowId id, const WindowPlacement& placement) override;
  void destroy_window(DisplayWindowId id) override;
  void move_window(DisplayWindowId id, const Rect& rect) override;
  void show_window(DisplayWindowId id, bool visible) override;
  void set_title(DisplayWindowId id, const std::string& utf8_title) override;
  void set_icon(DisplayWindowId id, const Surface& icon) override;
  void set_modal_for(DisplayWindowId id, DisplayWindowId owner) override;
  void activate(DisplayWindowId id) override;
  void present(DisplayWindowId id, const Surface& pixels, const Rect& dirty) override;
  std::optional<InputEvent> wait(int timeout_ms) override;
  void watch_fd(int fd) override;
  void wake() override;
  void beep() override { ++beeps_; }
  // As another program would have left them, and read as the real back ends read them.
  std::string clipboard_text() override { return read_as_pasted(clipboard_); }
  void set_clipboard_text(const std::string& utf8) override { clipboard_ = utf8; }
  std::string primary_text() override { return read_as_pasted(primary_); }
  void set_primary_text(const std::string& utf8) override { primary_ = utf8; }
  void set_caret(DisplayWindowId id, const Rect& caret) override { carets_[id] = caret; }
  void clear_caret(DisplayWindowId id) override { carets_.erase(id); }
  LaunchHandoff begin_launch(const LaunchRequest& request) override;
  void end_launch(const std::string& id) override;

 private:
  static std::string read_as_pasted(const std::string& raw) {
    PasteTransfer transfer;
    transfer.add(raw);
    return transfer.text();
  }

  ScreenMetrics metrics_;
  int scale_ = 1;
  std::deque<InputEvent> input_;
  std::map<DisplayWindowId, HeadlessWindow> windows_;
  DisplayWindowId active_ = 0;
  std::function<void()> idle_hook_;
  std::vector<int> fds_;
  std::string clipboard_;
  std::string primary_;
  std::map<DisplayWindowId, Rect> carets_;
  int beeps_ = 0;
  std::vector<HeadlessLaunch> launches_;
  bool announce_launches_ = false;
  std::mutex wake_mutex_;
  bool woken_ = false;
};

}  // namespace platform
