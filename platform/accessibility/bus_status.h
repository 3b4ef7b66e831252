// Whether the desktop wants screen-reader support: the accessibility bus's status properties
// (org.a11y.Status IsEnabled and ScreenReaderEnabled of org.a11y.Bus), read over the session bus
// socket with a few hand-made messages, so that no D-Bus library is loaded to learn that none is
// needed. A bus that is not running is not started for the question.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "accessibility/bus_connection.h"

namespace platform::a11y {

struct AccessibilityStatus {
  bool is_enabled = false;
  bool screen_reader_enabled = false;
  bool wanted() const { return is_enabled || screen_reader_enabled; }
};

// Asks the status once and then listens on the same connection for its changes: the status's
// PropertiesChanged signal, and the accessibility bus starting (then it asks again).
class AccessibilityStatusWatch {
 public:
  // Nothing when the address names no reachable bus or the bus does not answer within
  // `timeout_ms`. Without an accessibility bus the status starts as not wanted.
  static std::unique_ptr<AccessibilityStatusWatch> start(std::string_view bus_address,
                                                         int timeout_ms);

  const AccessibilityStatus& status() const { return status_; }
  bool accessibility_bus_running() const { return running_; }
  // Readable when the bus has sent something; read_changes() takes it.
  int fd() const { return bus_->fd(); }
  // Takes what the bus has sent since, without waiting, and updates the status.
  void read_changes();
  // Whether the accessibility bus can be joined: org.a11y.Bus tells its address within
  // `timeout_ms` and that bus takes a connection. The ATK module asks the same without a limit,
  // so it is loaded only once this is true.
  bool accessibility_bus_answers(int timeout_ms);

 private:
  explicit AccessibilityStatusWatch(std::unique_ptr<BusConnection> bus) : bus_(std::move(bus)) {}
  bool listen_and_ask();
  bool ask_status();
  bool answered() const {
    return pending_owner_ == 0 && pending_is_enabled_ == 0 && pending_screen_reader_ == 0;
  }
  void take(const dbus::Message& message);
  void take_reply(const dbus::Message& reply);
  void take_signal(const dbus::Message& signal);

  std::unique_ptr<BusConnection> bus_;
  AccessibilityStatus status_;
  bool running_ = false;  // org.a11y.Bus answered
  bool hung_up_ = false;
  std::uint32_t next_serial_ = 1;
  // The unique name that owns org.a11y.Bus, the only sender whose status signals are believed
  // (any client of the bus may send us a signal); empty while nobody owns it.
  std::string owner_;
  std::uint32_t pending_owner_ = 0;       // serial of the unanswered GetNameOwner, 0 for none
  std::uint32_t pending_is_enabled_ = 0;  // serial of the unanswered Get, 0 for none
  std::uint32_t pending_screen_reader_ = 0;
};

// The status as the bus says it now; nothing when it cannot be asked or no accessibility bus runs.
std::optional<AccessibilityStatus> query_accessibility_status(std::string_view bus_address,
                                                              int timeout_ms);

}  // namespace platform::a11y
