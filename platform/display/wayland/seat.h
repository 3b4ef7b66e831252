// The seat: its pointer (with the arrow it shows over our windows) and keyboard, made and dropped
// as the compositor says they come and go (a seat may start with neither).
#pragma once

#include <memory>

#include "display/wayland/cursor.h"
#include "display/wayland/globals.h"
#include "display/wayland/input_state.h"
#include "display/wayland/keyboard.h"
#include "display/wayland/pointer.h"

namespace platform::wayland {

class Seat {
 public:
  Seat(Globals& globals, InputState& input, const char* program_name);
  Seat(const Seat&) = delete;
  Seat& operator=(const Seat&) = delete;

  Keyboard* keyboard() const { return keyboard_.get(); }

 private:
  static const wl_seat_listener kListener;
  static void on_capabilities(void* data, wl_seat* seat, std::uint32_t capabilities);
  static void on_name(void*, wl_seat*, const char*) {}

  InputState& input_;
  const char* program_name_;
  Cursor cursor_;
  std::unique_ptr<Pointer> pointer_;
  std::unique_ptr<Keyboard> keyboard_;
};

}  // namespace platform::wayland
