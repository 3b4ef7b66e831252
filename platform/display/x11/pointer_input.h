// Pointer input and keyboard focus from X events, as the window system wants them.
//
// Coordinates are relative to the top-level window the event belongs to: the one under the
// pointer, or during a press (or while a popup holds the pointer) the window X delivers it to.
// Focus: a popup never holds it (its owner counts as focused), and a run of focus changes that
// ends where it began reports nothing; a run is settled before the next other event, or when the
// queue runs dry.
#pragma once

#include <X11/Xlib.h>

#include <deque>
#include <functional>
#include <optional>

#include "display/backend.h"
#include "display/click_counter.h"

namespace platform::x11 {

struct WindowRole {
  DisplayWindowId id = 0;
  DisplayWindowId focus_holder = 0;  // itself, or a popup's owner
};

class PointerInput {
 public:
  using Lookup = std::function<std::optional<WindowRole>(::Window xid)>;
  explicit PointerInput(Lookup lookup) : lookup_(std::move(lookup)) {}

  void on_button(const XButtonEvent& event, std::deque<InputEvent>& out);
  void on_motion(const XMotionEvent& event, std::deque<InputEvent>& out);
  void on_focus(const XFocusChangeEvent& event);

  // Appends an event, after any focus change still to be told.
  void emit(InputEvent event, std::deque<InputEvent>& out);
  void settle_focus(std::deque<InputEvent>& out);
  bool focus_unsettled() const { return focused_ != reported_focus_; }
  DisplayWindowId focused() const { return focused_; }
  // The window is gone: its focus is forgotten without a report.
  void forget_window(DisplayWindowId id);

 private:
  Lookup lookup_;
  ClickCounter clicks_{kDoubleClickMs};
  DisplayWindowId focused_ = 0;         // as X has it now
  DisplayWindowId reported_focus_ = 0;  // as the window system was last told
};

}  // namespace platform::x11
