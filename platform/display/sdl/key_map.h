// Which classic virtual-key code a key on the keyboard is.
#pragma once

#include <SDL.h>

namespace platform::sdl {

// The classic VK_ code of a pressed or released key, or 0 for a key the classic keyboard lacks.
// Letters follow the keyboard layout (the key that types "a" is 'A'); a letter key that types
// no Latin letter is named by its place. Digits, punctuation and the keypad are named by
// their place; the keypad gives cursor keys while Num Lock is off.
unsigned virtual_key_for(const SDL_Keysym& key);

}  // namespace platform::sdl
