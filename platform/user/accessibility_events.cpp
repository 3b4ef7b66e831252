/*
 * Keeps the observer pointer in the current UserState, so each new state starts with none
 * installed.
 */
#include "user/accessibility_events.h"

#include "user/user_state.h"

namespace platform {

namespace {

// The System's slot for its observer.
struct AccessibilityObserverSlot {
  AccessibilityEvents* observer = nullptr;
};

AccessibilityEvents& nobody_listens() {
  static AccessibilityEvents nobody;  // stateless: every hook does nothing
  return nobody;
}

}  // namespace

AccessibilityEvents& accessibility_events() {
  // Lets hooks run while no UserState is current; they reach the do-nothing observer.
  if (!UserState::has_current())
    return nobody_listens();
  AccessibilityEvents* observer =
      UserState::current().area_state<AccessibilityObserverSlot>().observer;
  return observer ? *observer : nobody_listens();
}

void set_accessibility_events(AccessibilityEvents* observer) {
  // There is no `has_current` test here, so call it only while a UserState is current.
  UserState::current().area_state<AccessibilityObserverSlot>().observer = observer;
}

}  // namespace platform
