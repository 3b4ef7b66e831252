#include "display/keysym_map.h"

#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <array>
#include <utility>

#include "display/backend.h"
#include "display/virtual_keys.h"

namespace platform {
namespace {

// Keysyms, by their documented values.
namespace ks {
constexpr std::uint32_t a = 0x61, z = 0x7A, capital_a = 0x41, capital_z = 0x5A;
constexpr std::uint32_t digit0 = 0x30, digit9 = 0x39;
constexpr std::uint32_t f1 = 0xFFBE, f24 = 0xFFD5;
constexpr std::uint32_t keypad_first = 0xFF80, keypad_last = 0xFFBD;
constexpr std::uint32_t kp_0 = 0xFFB0, kp_9 = 0xFFB9;
constexpr std::uint32_t shift_l = 0xFFE1, shift_r = 0xFFE2, control_l = 0xFFE3;
constexpr std::uint32_t control_r = 0xFFE4, alt_l = 0xFFE9, alt_r = 0xFFEA;
constexpr std::uint32_t meta_l = 0xFFE7, meta_r = 0xFFE8;
}  // namespace ks

using Entry = std::pair<std::uint32_t, unsigned>;

// Every key whose code is not a run of letters, digits or function keys.
constexpr std::array kByKeysym = {
    Entry{0xFF08, vk::back},      // BackSpace
    Entry{0xFF09, vk::tab},       // Tab
    Entry{0xFE20, vk::tab},       // ISO_Left_Tab (Shift+Tab)
    Entry{0xFF0B, vk::clear},     // Clear
    Entry{0xFF0D, vk::enter},     // Return
    Entry{0xFF13, vk::pause},     // Pause
    Entry{0xFF14, vk::scroll},    // Scroll_Lock
    Entry{0xFF1B, vk::escape},    // Escape
    Entry{0xFF50, vk::home},      // Home
    Entry{0xFF51, vk::left},      // Left
    Entry{0xFF52, vk::up},        // Up
    Entry{0xFF53, vk::right},     // Right
    Entry{0xFF54, vk::down},      // Down
    Entry{0xFF55, vk::prior},     // Prior (Page Up)
    Entry{0xFF56, vk::next},      // Next (Page Down)
    Entry{0xFF57, vk::end},       // End
    Entry{0xFF61, vk::snapshot},  // Print
    Entry{0xFF63, vk::insert},    // Insert
    Entry{0xFF67, vk::apps},      // Menu
    Entry{0xFF6A, vk::help},      // Help
    Entry{0xFF7F, vk::numlock},   // Num_Lock
    Entry{0xFFFF, vk::del},       // Delete
    Entry{ks::shift_l, vk::shift}, Entry{ks::shift_r, vk::shift}, Entry{ks::control_l, vk::control},
    Entry{ks::control_r, vk::control}, Entry{ks::alt_l, vk::menu}, Entry{ks::alt_r, vk::menu},
    Entry{ks::meta_l, vk::menu}, Entry{ks::meta_r, vk::menu},
    Entry{0xFE03, vk::menu},                         // ISO_Level3_Shift (AltGr)
    Entry{0xFFE5, vk::capital},                      // Caps_Lock
    Entry{0xFFEB, vk::lwin},                         // Super_L
    Entry{0xFFEC, vk::rwin},                         // Super_R
    Entry{0x20, vk::space}, Entry{0x3B, vk::oem_1},  // semicolon
    Entry{0x3D, vk::oem_plus},                       // equal
    Entry{0x2C, vk::oem_comma}, Entry{0x2D, vk::oem_minus}, Entry{0x2E, vk::oem_period},
    Entry{0x2F, vk::oem_2},    // slash
    Entry{0x60, vk::oem_3},    // grave
    Entry{0x5B, vk::oem_4},    // bracketleft
    Entry{0x5C, vk::oem_5},    // backslash
    Entry{0x5D, vk::oem_6},    // bracketright
    Entry{0x27, vk::oem_7},    // apostrophe
    Entry{0x3C, vk::oem_102},  // less: the extra key of 102-key keyboards
    // The keypad, as the modifiers resolve it: digits with Num Lock, cursor keys without.
    Entry{0xFF80, vk::space},      // KP_Space
    Entry{0xFF89, vk::tab},        // KP_Tab
    Entry{0xFF8D, vk::enter},      // KP_Enter
    Entry{0xFF95, vk::home},       // KP_Home
    Entry{0xFF96, vk::left},       // KP_Left
    Entry{0xFF97, vk::up},         // KP_Up
    Entry{0xFF98, vk::right},      // KP_Right
    Entry{0xFF99, vk::down},       // KP_Down
    Entry{0xFF9A, vk::prior},      // KP_Prior
    Entry{0xFF9B, vk::next},       // KP_Next
    Entry{0xFF9C, vk::end},        // KP_End
    Entry{0xFF9D, vk::clear},      // KP_Begin (the 5 without Num Lock)
    Entry{0xFF9E, vk::insert},     // KP_Insert
    Entry{0xFF9F, vk::del},        // KP_Delete
    Entry{0xFFAA, vk::multiply},   // KP_Multiply
    Entry{0xFFAB, vk::add},        // KP_Add
    Entry{0xFFAC, vk::separator},  // KP_Separator
    Entry{0xFFAD, vk::subtract},   // KP_Subtract
    Entry{0xFFAE, vk::decimal},    // KP_Decimal
    Entry{0xFFAF, vk::divide},     // KP_Divide
    Entry{0xFFBD, vk::oem_plus},   // KP_Equal
};

unsigned code_of_run(std::uint32_t keysym) {
  if (keysym >= ks::a && keysym <= ks::z) {
    return vk::letter_a + (keysym - ks::a);
  }
  if (keysym >= ks::capital_a && keysym <= ks::capital_z) {
    return vk::letter_a + (keysym - ks::capital_a);
  }
  if (keysym >= ks::digit0 && keysym <= ks::digit9) {
    return vk::digit0 + (keysym - ks::digit0);
  }
  if (keysym >= ks::kp_0 && keysym <= ks::kp_9) {
    return vk::numpad0 + (keysym - ks::kp_0);
  }
  if (keysym >= ks::f1 && keysym <= ks::f24) {
    return vk::f1 + (keysym - ks::f1);
  }
  return 0;
}

bool is_keypad(std::uint32_t keysym) {
  return keysym >= ks::keypad_first && keysym <= ks::keypad_last;
}

bool is_typed_character(char32_t c) {
  return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0);
}

}  // namespace

unsigned virtual_key_for_keysym(std::uint32_t base, std::uint32_t resolved) {
  const std::uint32_t keysym = is_keypad(base) ? resolved : base;
  if (unsigned code = code_of_run(keysym)) {
    return code;
  }
  auto it = std::find_if(kByKeysym.begin(), kByKeysym.end(),
                         [keysym](const Entry& entry) { return entry.first == keysym; });
  return it != kByKeysym.end() ? it->second : 0;
}

char32_t text_for_keysym(std::uint32_t keysym) {
  char32_t c = xkb_keysym_to_utf32(keysym);
  return is_typed_character(c) ? c : 0;
}

unsigned modifier_of_keysym(std::uint32_t keysym) {
  switch (keysym) {
    case ks::shift_l:
    case ks::shift_r:
      return static_cast<unsigned>(Modifier::shift);
    case ks::control_l:
    case ks::control_r:
      return static_cast<unsigned>(Modifier::ctrl);
    case ks::alt_l:
    case ks::alt_r:
    case ks::meta_l:
    case ks::meta_r:
      return static_cast<unsigned>(Modifier::alt);
    default:
      return 0;
  }
}

}  // namespace platform
