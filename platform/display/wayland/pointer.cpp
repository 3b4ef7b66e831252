/*
 * Translates wl_pointer events into motion, button and wheel events for the window under the
 * pointer. Entering a surface looks up its window and leaving clears it; with no window,
 * positions, buttons and scrolling produce no events. Button and wheel events carry the last
 * logical position that move_to() stored. Scrolling arrives either as discrete steps or as smooth
 * distances, and both end in wheel(), with the per-frame flag discrete_seen_ keeping one movement
 * from counting twice.
 */
#include "display/wayland/pointer.h"

#include <linux/input-event-codes.h>

namespace platform::wayland {
namespace {

// What a compositor reports for one notch of a wheel without discrete steps (libinput's 15
// degrees as 10 units, which weston and others keep).
constexpr double kScrollPerNotch = 10.0;

// Buttons other than these three give 0, which on_button() takes as a sign to report nothing.
int classic_button(std::uint32_t evdev_button) {
  switch (evdev_button) {
    case BTN_LEFT:
      return 1;
    case BTN_MIDDLE:
      return 2;
    case BTN_RIGHT:
      return 3;
    default:
      return 0;
  }
}

}  // namespace

const wl_pointer_listener Pointer::kListener = {
    .enter = on_enter,
    .leave = on_leave,
    .motion = on_motion,
    .button = on_button,
    .axis = on_axis,
    .frame = on_frame,
    .axis_source = on_axis_source,
    .axis_stop = on_axis_stop,
    .axis_discrete = on_axis_discrete,
};

Pointer::Pointer(wl_pointer* pointer, InputState& input, Cursor& cursor)
    : pointer_(pointer), input_(input), cursor_(cursor) {
  wl_pointer_add_listener(pointer_.get(), &kListener, this);
}

void Pointer::on_enter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface,
                       wl_fixed_t x, wl_fixed_t y) {
  auto& self = *static_cast<Pointer*>(data);
  self.input_.last_serial = serial;
  self.window_ = surface != nullptr ? self.input_.role_of(surface) : std::nullopt;
  // A surface that is not one of our windows gets no cursor from here. The enter serial is passed
  // on because the protocol ties setting a cursor to it.
  if (self.window_) {
    self.cursor_.show(self.pointer_.get(), serial);
  }
  // Comes after window_ is set, since move_to() drops positions while there is no window.
  self.move_to(x, y);
}

void Pointer::on_leave(void* data, wl_pointer*, std::uint32_t serial, wl_surface*) {
  auto& self = *static_cast<Pointer*>(data);
  self.input_.last_serial = serial;
  self.window_.reset();
}

void Pointer::on_motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
  static_cast<Pointer*>(data)->move_to(x, y);
}

void Pointer::move_to(wl_fixed_t x, wl_fixed_t y) {
  if (!window_) {
    return;
  }
  const int logical_x = input_.scale.to_logical(x);
  const int logical_y = input_.scale.to_logical(y);
  // Surface coordinates are finer than logical ones, so several motions can land on the same
  // logical point; those after the first push nothing.
  if (logical_x == x_ && logical_y == y_) {
    return;
  }
  x_ = logical_x;
  y_ = logical_y;
  input_.push(
      InputEvent{.kind = InputEvent::Kind::motion, .window = window_->id, .x = x_, .y = y_});
}

void Pointer::on_button(void* data, wl_pointer*, std::uint32_t serial, std::uint32_t time,
                        std::uint32_t button, std::uint32_t state) {
  auto& self = *static_cast<Pointer*>(data);
  const int classic = classic_button(button);
  // The serial is still recorded, although no event is pushed.
  if (!self.window_ || classic == 0) {
    self.input_.last_serial = serial;
    return;
  }
  const bool down = state == WL_POINTER_BUTTON_STATE_PRESSED;
  InputEvent event{.kind = down ? InputEvent::Kind::button_down : InputEvent::Kind::button_up,
                   .window = self.window_->id,
                   .x = self.x_,
                   .y = self.y_,
                   .button = classic};
  // A press goes through note_press() and the click counter, which gets the window, button, place
  // and time. A release just updates the last serial and leaves clicks at its default.
  if (down) {
    self.input_.note_press(serial);
    event.clicks = self.input_.clicks.press(event.window, classic, self.x_, self.y_, time);
  } else {
    self.input_.last_serial = serial;
  }
  self.input_.push(event);
}

void Pointer::on_axis(void* data, wl_pointer*, std::uint32_t, std::uint32_t axis,
                      wl_fixed_t value) {
  auto& self = *static_cast<Pointer*>(data);
  // In a frame with discrete steps, the matching smooth distance describes the same movement and
  // is skipped.
  if (axis != WL_POINTER_AXIS_VERTICAL_SCROLL || self.discrete_seen_) {
    return;
  }
  // Positive values scroll down, towards the user.
  self.smooth_scroll_ += wl_fixed_to_double(value);
  // The cast cuts towards zero and the rest stays for later: 25.0 gives 2 notches, leaves 5.0 and
  // reports -2, as down is negative in our events. A total of -7.0 gives 0 and waits for more.
  const int notches = static_cast<int>(self.smooth_scroll_ / kScrollPerNotch);
  if (notches != 0) {
    self.smooth_scroll_ -= notches * kScrollPerNotch;
    self.wheel(-notches);
  }
}

void Pointer::on_axis_discrete(void* data, wl_pointer*, std::uint32_t axis, std::int32_t steps) {
  auto& self = *static_cast<Pointer*>(data);
  if (axis != WL_POINTER_AXIS_VERTICAL_SCROLL || steps == 0) {
    return;
  }
  // The protocol sends the steps ahead of their axis event within the frame, so the flag is up
  // when on_axis() runs.
  self.discrete_seen_ = true;
  self.smooth_scroll_ = 0;
  self.wheel(-steps);
}

void Pointer::wheel(int notches) {
  if (!window_) {
    return;
  }
  input_.push(InputEvent{.kind = InputEvent::Kind::wheel,
                         .window = window_->id,
                         .x = x_,
                         .y = y_,
                         .wheel_delta = notches});
}

void Pointer::on_frame(void* data, wl_pointer*) {
  // The flag holds for one frame, so smooth scrolling counts again in the next.
  static_cast<Pointer*>(data)->discrete_seen_ = false;
}

void Pointer::on_axis_source(void*, wl_pointer*, std::uint32_t) {}

void Pointer::on_axis_stop(void* data, wl_pointer*, std::uint32_t, std::uint32_t) {
  // The scroll has ended, so its leftover part of a notch must not add to the next one.
  static_cast<Pointer*>(data)->smooth_scroll_ = 0;
}

}  // namespace platform::wayland
