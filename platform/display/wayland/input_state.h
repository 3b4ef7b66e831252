// What the seat's devices share: where their events go, which window a surface is, the scale
// that turns surface coordinates into logical ones, and the serials that later requests need
// (a popup's grab, a window move, setting the selection).
#pragma once

#include <chrono>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>

#include "display/backend.h"
#include "display/click_counter.h"
#include "display/wayland/proxy.h"
#include "gdi/pixel_grid.h"

namespace platform::wayland {

// The logical scale N (each logical pixel an N x N block of buffer pixels) and the buffer scale
// the surfaces declare, the output's, so that the compositor shows buffer pixels as they are:
// logical = surface * buffer / N. A buffer whose size at N is no multiple of the buffer scale is
// padded up to one; the padding stays black, beside the window's own black border.
// At a fractional scale (`fraction` 120ths, through wp_viewporter) app and buffer are 1: surface
// units are logical pixels, and each surface's viewport shows its buffer, in real pixels on the
// PixelGrid of `fraction`, at its logical size.
struct Scale {
  int app = 1;
  int buffer = 1;
  int fraction = 0;  // 0: none, the whole-number scales above
  bool fractional() const { return fraction != 0; }
  PixelGrid grid() const { return PixelGrid(fractional() ? fraction : app * kScaleUnit); }
  // A logical position in surface units (rounded down).
  int to_surface(int logical) const {
    const int product = logical * app;
    return product >= 0 ? product / buffer : -((-product + buffer - 1) / buffer);
  }
  // A logical length in surface units (rounded up), and in buffer pixels.
  int surface_size(int logical) const { return (logical * app + buffer - 1) / buffer; }
  int buffer_size(int logical) const {
    return fractional() ? real_size(logical, fraction) : surface_size(logical) * buffer;
  }
  int to_logical(wl_fixed_t surface) const {
    return static_cast<int>(std::floor(wl_fixed_to_double(surface) * buffer / app));
  }
};

struct WindowRole {
  DisplayWindowId id = 0;
  DisplayWindowId focus_holder = 0;  // the window that counts as focused when this one has the
                                     // keyboard: itself, or a popup's owner
};

using Clock = std::chrono::steady_clock;

struct InputState {
  InputState(std::deque<InputEvent>& queue,
             std::function<std::optional<WindowRole>(wl_surface*)> lookup)
      : events(queue), role_of(std::move(lookup)) {}

  std::deque<InputEvent>& events;
  std::function<std::optional<WindowRole>(wl_surface*)> role_of;
  wl_seat* seat = nullptr;
  Scale scale;
  ClickCounter clicks{kDoubleClickMs};

  std::uint32_t last_serial = 0;  // of the latest input event with one: for the selection
  bool has_press = false;         // a press (button or key) whose serial may start a grab
  std::uint32_t press_serial = 0;
  Clock::time_point press_time;

  // Keyboard focus as the compositor has it, and as the window system was last told.
  DisplayWindowId keyboard_focus = 0;
  DisplayWindowId reported_focus = 0;

  void note_press(std::uint32_t serial) {
    last_serial = serial;
    has_press = true;
    press_serial = serial;
    press_time = Clock::now();
  }

  // Queues an event, after the focus change that came before it.
  void push(const InputEvent& event) {
    settle_focus();
    events.push_back(event);
  }

  // Reports where the keyboard went since the last report; a change undone meanwhile (a popup
  // taking the keyboard from its owner and giving it back) reports nothing.
  void settle_focus() {
    if (keyboard_focus == reported_focus) {
      return;
    }
    if (reported_focus != 0) {
      events.push_back(InputEvent{.kind = InputEvent::Kind::focus_lost, .window = reported_focus});
    }
    if (keyboard_focus != 0) {
      events.push_back(
          InputEvent{.kind = InputEvent::Kind::focus_gained, .window = keyboard_focus});
    }
    reported_focus = keyboard_focus;
  }

  // Queues the characters of `utf8` as typed text for the focused window; control characters are
  // no text.
  void type(std::string_view utf8);

  // The window is gone: its focus is forgotten without a report.
  void forget_window(DisplayWindowId id) {
    if (keyboard_focus == id) {
      keyboard_focus = 0;
    }
    if (reported_focus == id) {
      reported_focus = 0;
    }
  }
};

}  // namespace platform::wayland
