// The classic virtual-key codes, by their documented values, for the back ends' key tables.
#pragma once

namespace platform::vk {

// Keys that form a run have only their first code here, and the key tables add an offset to it.
constexpr unsigned back = 0x08, tab = 0x09, clear = 0x0C, enter = 0x0D;
constexpr unsigned shift = 0x10, control = 0x11, menu = 0x12, pause = 0x13, capital = 0x14;
constexpr unsigned escape = 0x1B, space = 0x20;
constexpr unsigned prior = 0x21, next = 0x22, end = 0x23, home = 0x24;
constexpr unsigned left = 0x25, up = 0x26, right = 0x27, down = 0x28;
constexpr unsigned snapshot = 0x2C, insert = 0x2D, del = 0x2E, help = 0x2F;
// For example digit0 + 7 is 0x37 for the 7 key, and letter_a + 2 is 0x43 for C.
constexpr unsigned digit0 = 0x30, letter_a = 0x41;
constexpr unsigned lwin = 0x5B, rwin = 0x5C, apps = 0x5D;
// numpad0 + 9 is 0x69, just below multiply.
constexpr unsigned numpad0 = 0x60, multiply = 0x6A, add = 0x6B, separator = 0x6C;
// f1 + 23 is 0x87 for F24, still below numlock.
constexpr unsigned subtract = 0x6D, decimal = 0x6E, divide = 0x6F, f1 = 0x70;
constexpr unsigned numlock = 0x90, scroll = 0x91;
constexpr unsigned oem_1 = 0xBA, oem_plus = 0xBB, oem_comma = 0xBC, oem_minus = 0xBD;
constexpr unsigned oem_period = 0xBE, oem_2 = 0xBF, oem_3 = 0xC0;
constexpr unsigned oem_4 = 0xDB, oem_5 = 0xDC, oem_6 = 0xDD, oem_7 = 0xDE, oem_102 = 0xE2;

}  // namespace platform::vk
