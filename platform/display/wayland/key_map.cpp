/*
 * Turns a key, given as its keysym and its evdev code, into a virtual-key code. What the layout
 * says comes first: function keys, keypad digits, named keys, then Latin letters. Only when none
 * of these match does the key's place on a US keyboard decide, through the digit and punctuation
 * table and then the letter places. The tables are constant and no state is kept, so the same pair
 * gives the same code each time.
 */
#include "display/wayland/key_map.h"

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <array>
#include <utility>

#include "display/virtual_keys.h"

namespace platform::wayland {
namespace {

using PlaceEntry = std::pair<std::uint32_t, unsigned>;

// Keys named by their place: the digit row and the punctuation keys of a US keyboard.
constexpr std::array kByPlace = {
    PlaceEntry{KEY_1, vk::digit0 + 1},     PlaceEntry{KEY_2, vk::digit0 + 2},
    PlaceEntry{KEY_3, vk::digit0 + 3},     PlaceEntry{KEY_4, vk::digit0 + 4},
    PlaceEntry{KEY_5, vk::digit0 + 5},     PlaceEntry{KEY_6, vk::digit0 + 6},
    PlaceEntry{KEY_7, vk::digit0 + 7},     PlaceEntry{KEY_8, vk::digit0 + 8},
    PlaceEntry{KEY_9, vk::digit0 + 9},     PlaceEntry{KEY_0, vk::digit0},
    PlaceEntry{KEY_SEMICOLON, vk::oem_1},  PlaceEntry{KEY_EQUAL, vk::oem_plus},
    PlaceEntry{KEY_COMMA, vk::oem_comma},  PlaceEntry{KEY_MINUS, vk::oem_minus},
    PlaceEntry{KEY_DOT, vk::oem_period},   PlaceEntry{KEY_SLASH, vk::oem_2},
    PlaceEntry{KEY_GRAVE, vk::oem_3},      PlaceEntry{KEY_LEFTBRACE, vk::oem_4},
    PlaceEntry{KEY_BACKSLASH, vk::oem_5},  PlaceEntry{KEY_RIGHTBRACE, vk::oem_6},
    PlaceEntry{KEY_APOSTROPHE, vk::oem_7}, PlaceEntry{KEY_102ND, vk::oem_102},
};

// The letter keys by place, for layouts whose letters are not Latin.
constexpr std::array<std::uint32_t, 26> kLetterPlaces = {
    KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
    KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z};

using SymEntry = std::pair<xkb_keysym_t, unsigned>;

// Matching by keysym means that a layout which swaps Caps Lock and Escape swaps their codes too.
// Left and right Shift, Control and Alt share one code, while the two Super keys keep theirs
// apart.
constexpr std::array kBySym = {
    SymEntry{XKB_KEY_BackSpace, vk::back},
    SymEntry{XKB_KEY_Tab, vk::tab},
    SymEntry{XKB_KEY_ISO_Left_Tab, vk::tab},
    SymEntry{XKB_KEY_Clear, vk::clear},
    SymEntry{XKB_KEY_Return, vk::enter},
    SymEntry{XKB_KEY_KP_Enter, vk::enter},
    SymEntry{XKB_KEY_Shift_L, vk::shift},
    SymEntry{XKB_KEY_Shift_R, vk::shift},
    SymEntry{XKB_KEY_Control_L, vk::control},
    SymEntry{XKB_KEY_Control_R, vk::control},
    SymEntry{XKB_KEY_Alt_L, vk::menu},
    SymEntry{XKB_KEY_Alt_R, vk::menu},
    SymEntry{XKB_KEY_Meta_L, vk::menu},
    SymEntry{XKB_KEY_Meta_R, vk::menu},
    SymEntry{XKB_KEY_ISO_Level3_Shift, vk::menu},
    SymEntry{XKB_KEY_Pause, vk::pause},
    SymEntry{XKB_KEY_Caps_Lock, vk::capital},
    SymEntry{XKB_KEY_Escape, vk::escape},
    SymEntry{XKB_KEY_space, vk::space},
    SymEntry{XKB_KEY_Prior, vk::prior},
    SymEntry{XKB_KEY_Next, vk::next},
    SymEntry{XKB_KEY_End, vk::end},
    SymEntry{XKB_KEY_Home, vk::home},
    SymEntry{XKB_KEY_Left, vk::left},
    SymEntry{XKB_KEY_Up, vk::up},
    SymEntry{XKB_KEY_Right, vk::right},
    SymEntry{XKB_KEY_Down, vk::down},
    SymEntry{XKB_KEY_Print, vk::snapshot},
    SymEntry{XKB_KEY_Insert, vk::insert},
    SymEntry{XKB_KEY_Delete, vk::del},
    SymEntry{XKB_KEY_Help, vk::help},
    SymEntry{XKB_KEY_Super_L, vk::lwin},
    SymEntry{XKB_KEY_Super_R, vk::rwin},
    SymEntry{XKB_KEY_Menu, vk::apps},
    SymEntry{XKB_KEY_Num_Lock, vk::numlock},
    SymEntry{XKB_KEY_Scroll_Lock, vk::scroll},
    // The keypad: with Num Lock on its digits, with it off the cursor keys printed beside them.
    SymEntry{XKB_KEY_KP_Multiply, vk::multiply},
    SymEntry{XKB_KEY_KP_Add, vk::add},
    SymEntry{XKB_KEY_KP_Subtract, vk::subtract},
    SymEntry{XKB_KEY_KP_Divide, vk::divide},
    SymEntry{XKB_KEY_KP_Decimal, vk::decimal},
    SymEntry{XKB_KEY_KP_Separator, vk::decimal},
    SymEntry{XKB_KEY_KP_Insert, vk::insert},
    SymEntry{XKB_KEY_KP_End, vk::end},
    SymEntry{XKB_KEY_KP_Down, vk::down},
    SymEntry{XKB_KEY_KP_Next, vk::next},
    SymEntry{XKB_KEY_KP_Left, vk::left},
    SymEntry{XKB_KEY_KP_Begin, vk::clear},
    SymEntry{XKB_KEY_KP_Right, vk::right},
    SymEntry{XKB_KEY_KP_Home, vk::home},
    SymEntry{XKB_KEY_KP_Up, vk::up},
    SymEntry{XKB_KEY_KP_Prior, vk::prior},
    SymEntry{XKB_KEY_KP_Delete, vk::del},
};

// Folds case first, so `c` and `C` both give 0x41 + 2 = 0x43. Letters outside a to z, such as `é`,
// give 0, which can't be mistaken for a letter since those start at 0x41.
unsigned latin_letter(xkb_keysym_t keysym) {
  const xkb_keysym_t lower = xkb_keysym_to_lower(keysym);
  return lower >= XKB_KEY_a && lower <= XKB_KEY_z ? vk::letter_a + (lower - XKB_KEY_a) : 0;
}

}  // namespace

unsigned virtual_key_for(xkb_keysym_t keysym, std::uint32_t evdev_code) {
  // The F keysyms are consecutive, as are the codes: F5 gives 0x70 + 4 = 0x74.
  if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F24) {
    return vk::f1 + (keysym - XKB_KEY_F1);
  }
  // These keysyms come with Num Lock on: keypad 7 gives 0x60 + 7 = 0x67. With it off the same key
  // sends KP_Home, which the table below turns into home.
  if (keysym >= XKB_KEY_KP_0 && keysym <= XKB_KEY_KP_9) {
    return vk::numpad0 + (keysym - XKB_KEY_KP_0);
  }
  for (const auto& [sym, code] : kBySym) {
    if (sym == keysym) {
      return code;
    }
  }
  // Letters go before places so that the layout wins: on a German keyboard the key at KEY_Y types
  // `z` and gives 0x5A, the code of Z.
  if (unsigned letter = latin_letter(keysym)) {
    return letter;
  }
  // On a French layout KEY_1 types `&`, which no step above knows, and its place gives 0x31. The
  // same holds for a US `!`, so Shift does not change the code.
  for (const auto& [place, code] : kByPlace) {
    if (place == evdev_code) {
      return code;
    }
  }
  // Reached on a Cyrillic layout, say, where KEY_A types `ф` and gives 0x41. Evdev codes follow
  // the keyboard's rows and not the alphabet, so the letter comes from the index in the table, not
  // from the code.
  for (std::size_t i = 0; i < kLetterPlaces.size(); ++i) {
    if (kLetterPlaces[i] == evdev_code) {
      return vk::letter_a + static_cast<unsigned>(i);
    }
  }
  // 0 stands for a key without a virtual-key code.
  return 0;
}

}  // namespace platform::wayland
