/*
 * Turns X button, motion and focus events into InputEvents on a queue the caller supplies. Button
 * and motion events are matched to a window role, dropped when there is none, and queued through
 * emit, which settles focus first. Focus events only change focused_; settle_focus later compares
 * it with reported_focus_ and queues the difference. When no other event follows, the caller has
 * to call settle_focus itself, or the last change stays untold.
 */
#include "display/x11/pointer_input.h"

#include "display/x11/keyboard.h"

namespace platform::x11 {
namespace {

constexpr unsigned kWheelAway = Button4;
constexpr unsigned kWheelToward = Button5;

bool counts_for_focus(const XFocusChangeEvent& event) {
  // Grabs move no focus; pointer and inferior details are about subwindows we do not have.
  return (event.mode == NotifyNormal || event.mode == NotifyWhileGrabbed) &&
         event.detail != NotifyPointer && event.detail != NotifyInferior;
}

}  // namespace

void PointerInput::on_button(const XButtonEvent& event, std::deque<InputEvent>& out) {
  std::optional<WindowRole> role = lookup_(event.window);
  if (!role) {
    return;
  }
  const bool press = event.type == ButtonPress;
  InputEvent input{.window = role->id,
                   .x = event.x,
                   .y = event.y,
                   .has_screen_position = true,
                   .screen_x = event.x_root,
                   .screen_y = event.y_root,
                   .modifiers = modifiers_of_state(event.state)};
  // X reports a wheel notch as a press and a release of button 4 or 5. Only the press is used, so
  // one notch gives one event.
  if (event.button == kWheelAway || event.button == kWheelToward) {
    if (press) {
      input.kind = InputEvent::Kind::wheel;
      input.wheel_delta = event.button == kWheelAway ? 1 : -1;
      emit(input, out);
    }
    return;
  }
  if (event.button < Button1 || event.button > Button3) {
    return;
  }
  input.kind = press ? InputEvent::Kind::button_down : InputEvent::Kind::button_up;
  input.button = static_cast<int>(event.button);
  if (press) {
    input.clicks = clicks_.press(role->id, input.button, event.x_root, event.y_root,
                                 static_cast<std::uint32_t>(event.time));
  }
  emit(input, out);
}

void PointerInput::on_motion(const XMotionEvent& event, std::deque<InputEvent>& out) {
  std::optional<WindowRole> role = lookup_(event.window);
  if (!role) {
    return;
  }
  emit(InputEvent{.kind = InputEvent::Kind::motion,
                  .window = role->id,
                  .x = event.x,
                  .y = event.y,
                  .has_screen_position = true,
                  .screen_x = event.x_root,
                  .screen_y = event.y_root},
       out);
}

void PointerInput::on_focus(const XFocusChangeEvent& event) {
  std::optional<WindowRole> role = lookup_(event.window);
  if (!role || !counts_for_focus(event)) {
    return;
  }
  // A FocusOut that comes after another window's FocusIn finds focused_ already changed and must
  // leave it alone.
  if (event.type == FocusIn) {
    focused_ = role->focus_holder;
  } else if (focused_ == role->focus_holder) {
    focused_ = 0;
  }
}

void PointerInput::emit(InputEvent event, std::deque<InputEvent>& out) {
  settle_focus(out);
  out.push_back(event);
}

void PointerInput::settle_focus(std::deque<InputEvent>& out) {
  if (focused_ == reported_focus_) {
    return;
  }
  // Going from window 3 to 5 queues focus_lost for 3, then focus_gained for 5.
  if (reported_focus_ != 0) {
    out.push_back(InputEvent{.kind = InputEvent::Kind::focus_lost, .window = reported_focus_});
  }
  if (focused_ != 0) {
    out.push_back(InputEvent{.kind = InputEvent::Kind::focus_gained, .window = focused_});
  }
  reported_focus_ = focused_;
}

// Both fields are cleared so that no later focus_lost names the dead window.
void PointerInput::forget_window(DisplayWindowId id) {
  if (focused_ == id) {
    focused_ = 0;
  }
  if (reported_focus_ == id) {
    reported_focus_ = 0;
  }
}

}  // namespace platform::x11
