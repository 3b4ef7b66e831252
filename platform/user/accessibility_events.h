// What the window system and the controls tell a screen-reader bridge, in one small interface.
//
// Each hook is one line where the change happens. Until a bridge installs an observer, the hooks
// go to a do-nothing observer, so a program without a screen reader pays a function call each.
#pragma once

#include "platform/types.h"

namespace platform {

class AccessibilityEvents {
 public:
  virtual ~AccessibilityEvents() = default;

  virtual void window_shown(HWND, bool /*visible*/) {}
  virtual void window_destroyed(HWND) {}  // called last, while the window is still known
  virtual void window_enabled(HWND) {}    // enabled or disabled
  virtual void text_changed(HWND) {}      // a window's own text (a caption, a field's text)
  virtual void focus_changed(HWND /*now*/) {}
  virtual void caret_moved(HWND) {}    // a text field's caret or selection
  virtual void check_changed(HWND) {}  // a button's check state
  virtual void menu_item_highlighted(HWND /*popup*/, int /*item*/) {}
  // The message loop has nothing to do and is about to wait.
  virtual void loop_idle() {}
};

// The current System's observer: the installed one, else one that does nothing.
AccessibilityEvents& accessibility_events();
// Installs `observer` (nullptr uninstalls it); the caller keeps it alive while installed.
void set_accessibility_events(AccessibilityEvents* observer);

}  // namespace platform
