/*
 * Keeps one observer pointer in each System's own state and hands out a shared do-nothing observer
 * when there is none.
 */
#include "user/accessibility_events.h"

#include "user/system.h"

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
  // Asked first so that a hook firing without a current System still gets an object to call.
  if (!System::has_current())
    return nobody_listens();
  AccessibilityEvents* observer =
      System::current().area_state<AccessibilityObserverSlot>().observer;
  return observer ? *observer : nobody_listens();
}

// Unlike the getter, this needs a current System.
void set_accessibility_events(AccessibilityEvents* observer) {
  System::current().area_state<AccessibilityObserverSlot>().observer = observer;
}

}  // namespace platform
