// The window system's state in one System: the display it shows its windows on and the screen's
// metrics, the windows, classes and message queue (WindowManager), the programs it started that
// the desktop is told of (DesktopLaunches), and the state of smaller areas (menus, the 3D-look
// switch, the common dialogs). The current one is what the window system's
// classic functions act on.
#pragma once

#include <memory>
#include <vector>

#include "base/current.h"
#include "display/backend.h"

namespace platform {

class DesktopLaunches;
class WindowManager;

class UserState : public Current<UserState> {
 public:
  static constexpr const char* kNoneCurrent = "platform: no window system is running\n";

  explicit UserState(Display& display);
  ~UserState();

  Display& display() { return display_; }
  const ScreenMetrics& metrics() const { return metrics_; }
  void refresh_metrics() { metrics_ = display_.metrics(); }

  WindowManager& windows() { return *windows_; }
  DesktopLaunches& launches() { return *launches_; }

  // State of a smaller area, made on first use and destroyed with the UserState, after the
  // windows that may refer to it.
  template <class T>
  T& area_state() {
    for (auto& state : area_states_) {
      if (state.tag == &area_tag<T>)
        return *static_cast<T*>(state.object.get());
    }
    auto& added = area_states_.emplace_back(
        AreaState{&area_tag<T>, {new T(), [](void* p) { delete static_cast<T*>(p); }}});
    return *static_cast<T*>(added.object.get());
  }

 private:
  template <class T>
  static constexpr char area_tag = 0;
  struct AreaState {
    const char* tag;
    std::unique_ptr<void, void (*)(void*)> object;
  };
  std::vector<AreaState> area_states_;  // first, so it outlives the windows that refer to it
  Display& display_;
  ScreenMetrics metrics_;
  std::unique_ptr<WindowManager> windows_;
  std::unique_ptr<DesktopLaunches> launches_;  // ended while the display is still there
};

// The built-in classes of the window system (dialogs and their frames) and of the menus; the
// System registers them when it starts.
void register_window_system_classes();
void register_menu_classes();

}  // namespace platform
