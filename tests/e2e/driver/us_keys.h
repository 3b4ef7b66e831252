// Keys of a US keyboard by name and by the character they type, as evdev key codes: what a
// compositor's fake-input device needs, which sends key codes through the compositor's keymap.
#pragma once

#include <optional>
#include <string_view>

namespace driver {

struct UsKey {
  unsigned code = 0;   // evdev key code
  bool shift = false;  // typed with Shift held
};

// A key by its X keysym name ("Return", "F4", "a", "alt", "shift", "ctrl", "Down"...).
std::optional<unsigned> key_by_name(std::string_view name);

// The key that types an ASCII character on a US layout.
std::optional<UsKey> key_for_character(char c);

}  // namespace driver
