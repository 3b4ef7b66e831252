/*
 * Splits UTF-8 text into one text event per character, skipping control characters (below 0x20,
 * and 0x7F to 0x9F), and queues them through push, which reports a pending focus change first.
 */
#include "display/wayland/input_state.h"

#include "base/utf8.h"
#include "gdi/text.h"

namespace platform::wayland {
namespace {

bool is_typed_character(char32_t c) {
  return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0);
}

}  // namespace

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
