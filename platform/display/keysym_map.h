// Keys and typed text from keysyms, the numbers that say what a key means. X11 and xkbcommon use
// the same numbers, so every real back end turns its keys into the window system's through here.
#pragma once

#include <cstdint>

namespace platform {

// The classic virtual-key code of a key, or 0 for a key the window system has no code for.
// `base` is the key's keysym at its first level (what the key shows without modifiers), which
// names letters by layout and punctuation by what a US keyboard has in that place; `resolved` is
// the keysym the modifiers select, which the keypad follows so that Num Lock decides between
// digits and cursor keys.
unsigned virtual_key_for_keysym(std::uint32_t base, std::uint32_t resolved);

// The character a keysym types, or 0 when it types none (function keys, control characters).
// Covers every keysym that stands for a character, not only Latin-1.
char32_t text_for_keysym(std::uint32_t keysym);

// The Modifier bits a modifier key itself adds while it is held, or 0 for any other key.
unsigned modifier_of_keysym(std::uint32_t keysym);

}  // namespace platform
