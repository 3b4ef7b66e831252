// The classic key-state bits in the lParam of WM_KEYDOWN, WM_KEYUP and their WM_SYS forms, and of
// the characters made from them.
#pragma once

#include "platform/types.h"

namespace platform {

inline constexpr LPARAM kKeyRepeatCount = 0x0000FFFF;  // bits 0-15: always 1 here
inline constexpr LPARAM kKeyAltDown = 1L << 29;        // Alt was held
inline constexpr LPARAM kKeyWasDown = 1L << 30;        // the key was already down: a repeat, or up
inline constexpr LPARAM kKeyReleased = 1L << 31;       // a key going up

// True for a key-down that the keyboard's auto-repeat made while the key is held.
constexpr bool is_key_repeat(LPARAM flags) {
  return (flags & kKeyWasDown) != 0;
}

}  // namespace platform
