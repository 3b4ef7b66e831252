// Keys and typed text, the same for every real back end. A key reaches here as the X server or
// xkbcommon knows it: its keysyms (the numbers that say what a key means; X11 and xkbcommon use
// the same ones) and, where the back end knows it, its place on the keyboard as an evdev key code
// (Wayland's key codes; X servers with evdev key codes number their keys evdev code + 8).
#pragma once

#include <cstdint>
#include <optional>

struct xkb_state;

namespace platform {

// X servers with evdev key codes, and xkbcommon, number a key its evdev code plus this.
constexpr std::uint32_t kEvdevKeycodeOffset = 8;

struct KeySyms {
  // The keysym at the first level of the active layout: what the key shows without modifiers.
  std::uint32_t base = 0;
  // The keysym the modifiers select (Shift, Num Lock, AltGr).
  std::uint32_t resolved = 0;
  // The key's place on the keyboard, when the back end knows it.
  std::optional<std::uint32_t> evdev_code;
};

// A key as xkbcommon's state resolves it, `evdev_code` being its place.
KeySyms key_syms_in(xkb_state* state, std::uint32_t evdev_code);

// The classic virtual-key code of a key, or 0 for a key the window system has no code for:
// - keypad keys by the resolved keysym, so that Num Lock decides between digits and cursor keys;
// - keys that type no character (Enter, arrows, F1..F24, the modifiers) and Space by keysym;
// - letters by the layout: a key whose first level is a Latin letter gives that letter, wherever
//   it is (AZERTY's A key gives VK_Q);
// - the digit row and the punctuation keys by their place on a US keyboard, whatever the layout
//   prints on them (AZERTY's digit row gives the digits, German's ü gives VK_OEM_4);
// - a letter's place that holds no Latin letter: a layout without Latin letters gives the place's
//   letter (Cyrillic ef gives VK_A, so Ctrl+A still selects all); a Latin layout's punctuation
//   there (AZERTY's comma where a US keyboard has M) is named by what it types;
// - with no place known, digits and punctuation by what they type, as a US keyboard has them.
unsigned virtual_key_for(const KeySyms& key);

// True for a character that typing may insert: not a control character (C0, DEL or C1).
bool is_typed_character(char32_t c);

// The character a keysym types, or 0 when it types none (function keys, control characters).
// Covers every keysym that stands for a character, not only Latin-1.
char32_t text_for_keysym(std::uint32_t keysym);

// The Modifier bits a modifier key itself adds while it is held, or 0 for any other key.
unsigned modifier_of_keysym(std::uint32_t keysym);

}  // namespace platform
