// Screen-reader support for one System, started when it is first wanted.
//
// Made by the program's start-up after its System (headless tests never make one unless they
// mean to), it installs itself as the window system's accessibility observer and uninstalls
// itself, leaving the accessibility bus, when it ends, before its System does.
//
// It does nothing until the message loop first goes idle with a window shown, that is after the
// first present; then it asks the session bus whether the accessibility bus is enabled and keeps
// that small connection open to hear the answer change. Once it is enabled (at once or later
// while the program runs), the service loads the ATK module, gives it the accessible tree,
// watches the module's descriptor through the display and passes on every change the hooks
// report. Without a session bus it stays idle for the run. Switching accessibility off again
// leaves the module loaded until the program ends.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "accessibility/accessible_tree.h"
#include "accessibility/bridge_abi.h"
#include "accessibility/bus_status.h"
#include "user/accessibility_events.h"

namespace platform::a11y {

class AccessibilityService final : public AccessibilityEvents {
 public:
  // `start_bridge` makes the bridge; by default the ATK module is loaded to make it.
  using BridgeStarter =
      std::function<AccessibilityBridge*(AccessibleHost* host, std::string* error)>;
  explicit AccessibilityService(std::string application_name, BridgeStarter start_bridge = nullptr);
  ~AccessibilityService() override;
  AccessibilityService(const AccessibilityService&) = delete;
  AccessibilityService& operator=(const AccessibilityService&) = delete;

  // Starts the bridge now, without asking the bus (tests; a bridge that fails is not retried).
  void start_now();
  bool running() const { return bridge_ != nullptr; }

  void window_shown(HWND hwnd, bool visible) override;
  void window_destroyed(HWND hwnd) override;
  void window_enabled(HWND hwnd) override;
  void text_changed(HWND hwnd) override;
  void focus_changed(HWND now) override;
  void caret_moved(HWND hwnd) override;
  void check_changed(HWND hwnd) override;
  void menu_item_highlighted(HWND popup, int item) override;
  void loop_idle() override;

 private:
  enum class Phase { before_first_present, watching, running, off };

  bool first_present_done() const;
  void ask_the_bus();
  void send(BridgeEvent::Kind kind, NodeId node, std::uint32_t state = 0, bool on = false);
  void combo_list_shown(HWND top, bool open);
  void tell_selected_item(HWND combo);
  void menu_shown(const Window& popup, bool visible);
  void track_active_window(HWND top);

  std::string application_name_;
  BridgeStarter start_bridge_;
  AccessibleTree tree_;
  AccessibilityBridge* bridge_ = nullptr;  // owned: given back with stop()
  Phase phase_ = Phase::before_first_present;
  std::unique_ptr<AccessibilityStatusWatch> status_;  // while the bus is listened to
  HWND active_;
  HWND open_combo_;  // the combo box whose list is open
};

}  // namespace platform::a11y
