// The classic virtual-key code of a key, from what xkbcommon says of it: letters by the layout's
// keysym (so they follow the layout), digits and punctuation by their place on the keyboard (the
// evdev key code), keypad keys by keysym (xkb already gives the cursor keys while Num Lock is
// off), everything else by keysym. 0 for keys the classic desktop has no code for.
#pragma once

#include <xkbcommon/xkbcommon.h>

#include <cstdint>

namespace platform::wayland {

unsigned virtual_key_for(xkb_keysym_t keysym, std::uint32_t evdev_code);

}  // namespace platform::wayland
