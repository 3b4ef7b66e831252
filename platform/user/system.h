// The window system's whole state, in one owned object.
//
// A System is made at start-up (or by a test) with the display backend it runs on, and installed as
// the current one for its lifetime; the classic API's free functions act on the current System.
// Each area keeps its own state in a class of its own (windows and messages here in user/, GDI
// objects in gdi/, procedure instances and modules in kernel/), all owned by the System, so a
// test that makes a fresh System starts from nothing.
#pragma once

#include <memory>
#include <vector>

#include "display/backend.h"

namespace platform {

namespace gdi {
class GdiState;
}
class DesktopLaunches;
class ModuleTable;
class ProcedureTable;
class WindowManager;

class System {
 public:
  explicit System(std::unique_ptr<Display> display);
  ~System();
  System(const System&) = delete;
  System& operator=(const System&) = delete;

  // The installed System; aborts with a message when there is none.
  static System& current();
  static bool has_current();

  Display& display() { return *display_; }
  const ScreenMetrics& metrics() const { return metrics_; }
  void refresh_metrics() { metrics_ = display_->metrics(); }

  gdi::GdiState& gdi() { return *gdi_; }
  ModuleTable& modules() { return *modules_; }
  ProcedureTable& procedures() { return *procedures_; }
  WindowManager& windows() { return *windows_; }
  DesktopLaunches& launches() { return *launches_; }

  // State of a smaller area (menus, the 3D-look switch, the common dialogs), made on first use and
  // destroyed with the System, after everything else it owns.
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
  std::unique_ptr<Display> display_;
  ScreenMetrics metrics_;
  std::unique_ptr<ModuleTable> modules_;
  std::unique_ptr<ProcedureTable> procedures_;
  std::unique_ptr<gdi::GdiState> gdi_;
  std::unique_ptr<WindowManager> windows_;
  std::unique_ptr<DesktopLaunches> launches_;  // ended while the display is still there
  System* previous_ = nullptr;
};

}  // namespace platform
