/*
 * Splits UTF-8 text into one event for each character is_typed_character accepts, queued through
 * push() so that a pending focus change goes ahead of it.
 */
#include "display/wayland/input_state.h"

#include "base/utf8.h"
#include "display/key_translation.h"

namespace platform::wayland {

void InputState::type(std::string_view utf8) {
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t c = platform::utf8::decode(utf8, pos);
    if (is_typed_character(c)) {
      push(InputEvent{.kind = InputEvent::Kind::text, .window = keyboard_focus, .code_point = c});
    }
  }
}

}  // namespace platform::wayland
