/*
 * Listens to the seat's capability events and makes or drops the pointer and keyboard to match,
 * with the InputState shared by both.
 */
#include "display/wayland/seat.h"

namespace platform::wayland {

const wl_seat_listener Seat::kListener = {.capabilities = on_capabilities, .name = on_name};

Seat::Seat(Globals& globals, InputState& input, const char* program_name)
    : input_(input),
      program_name_(program_name),
      cursor_(globals.compositor.get(), globals.shm.get(), input.scale) {
  // Clipboard and TextInput read input.seat in their constructors, so this must run before theirs.
  input_.seat = globals.seat.get();
  wl_seat_add_listener(input_.seat, &kListener, this);
}

void Seat::on_capabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
  auto& self = *static_cast<Seat*>(data);
  const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  // Each event carries the full set of capabilities, so a device already made is kept.
  if (pointer && !self.pointer_) {
    self.pointer_ = std::make_unique<Pointer>(wl_seat_get_pointer(seat), self.input_, self.cursor_);
  } else if (!pointer) {
    self.pointer_.reset();
  }
  if (keyboard && !self.keyboard_) {
    self.keyboard_ =
        std::make_unique<Keyboard>(wl_seat_get_keyboard(seat), self.input_, self.program_name_);
  } else if (!keyboard && self.keyboard_) {
    self.keyboard_.reset();
    // A dropped keyboard can report no leave, so its focus ends here.
    self.input_.keyboard_focus = 0;
  }
}

}  // namespace platform::wayland
