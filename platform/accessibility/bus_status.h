// Whether the desktop wants screen-reader support: the accessibility bus's status properties
// (org.a11y.Status IsEnabled and ScreenReaderEnabled of org.a11y.Bus), read over the session bus
// socket with a few hand-made messages, so that no D-Bus library is loaded to learn that none is
// needed. A bus that is not running is not started for the question.
#pragma once

#include <optional>
#include <string_view>

namespace platform::a11y {

struct AccessibilityStatus {
  bool is_enabled = false;
  bool screen_reader_enabled = false;
  bool wanted() const { return is_enabled || screen_reader_enabled; }
};

// Nothing when the address names no reachable bus, the bus does not answer within `timeout_ms`,
// or no accessibility bus runs on it.
std::optional<AccessibilityStatus> query_accessibility_status(std::string_view bus_address,
                                                              int timeout_ms);

}  // namespace platform::a11y
