/*
 * Turns xkb key presses into virtual key codes, text and modifier bits. key_syms_in reads two
 * keysyms for a key: the one the current modifiers give, and the base one, which it has without
 * Shift. virtual_key_for decides mainly by the base keysym, so Shift does not change a key's code,
 * and tries the keypad, named keys, Latin letters and then the key's place, in that order.
 * Throughout, 0 means no match, which lets one lookup fall through to the next.
 */
#include "display/key_translation.h"

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <array>
#include <utility>

#include "display/backend.h"
#include "display/virtual_keys.h"

namespace platform {
namespace {

using Entry = std::pair<std::uint32_t, unsigned>;

// A linear search in which the first match wins; the callers rely on 0 never being a real code in
// these tables.
template <std::size_t N>
unsigned look_up(const std::array<Entry, N>& table, std::uint32_t key) {
  auto it = std::find_if(table.begin(), table.end(),
                         [key](const Entry& entry) { return entry.first == key; });
  return it != table.end() ? it->second : 0;
}

// Keys that type no character, and Space, by keysym.
constexpr std::array kNamedKeys = {
    Entry{XKB_KEY_BackSpace, vk::back},
    Entry{XKB_KEY_Tab, vk::tab},
    Entry{XKB_KEY_ISO_Left_Tab, vk::tab},  // Shift+Tab
    Entry{XKB_KEY_Clear, vk::clear},
    Entry{XKB_KEY_Return, vk::enter},
    Entry{XKB_KEY_Pause, vk::pause},
    Entry{XKB_KEY_Scroll_Lock, vk::scroll},
    Entry{XKB_KEY_Escape, vk::escape},
    Entry{XKB_KEY_space, vk::space},
    Entry{XKB_KEY_Home, vk::home},
    Entry{XKB_KEY_Left, vk::left},
    Entry{XKB_KEY_Up, vk::up},
    Entry{XKB_KEY_Right, vk::right},
    Entry{XKB_KEY_Down, vk::down},
    Entry{XKB_KEY_Prior, vk::prior},
    Entry{XKB_KEY_Next, vk::next},
    Entry{XKB_KEY_End, vk::end},
    Entry{XKB_KEY_Print, vk::snapshot},
    Entry{XKB_KEY_Insert, vk::insert},
    Entry{XKB_KEY_Menu, vk::apps},
    Entry{XKB_KEY_Help, vk::help},
    Entry{XKB_KEY_Num_Lock, vk::numlock},
    Entry{XKB_KEY_Delete, vk::del},
    Entry{XKB_KEY_Shift_L, vk::shift},
    Entry{XKB_KEY_Shift_R, vk::shift},
    Entry{XKB_KEY_Control_L, vk::control},
    Entry{XKB_KEY_Control_R, vk::control},
    Entry{XKB_KEY_Alt_L, vk::menu},
    Entry{XKB_KEY_Alt_R, vk::menu},
    Entry{XKB_KEY_Meta_L, vk::menu},
    Entry{XKB_KEY_Meta_R, vk::menu},
    Entry{XKB_KEY_ISO_Level3_Shift, vk::menu},  // AltGr
    Entry{XKB_KEY_Caps_Lock, vk::capital},
    Entry{XKB_KEY_Super_L, vk::lwin},
    Entry{XKB_KEY_Super_R, vk::rwin},
};

// The keypad, as the modifiers resolve it: digits with Num Lock, cursor keys without.
constexpr std::array kKeypadKeys = {
    Entry{XKB_KEY_KP_Space, vk::space},
    Entry{XKB_KEY_KP_Tab, vk::tab},
    Entry{XKB_KEY_KP_Enter, vk::enter},
    Entry{XKB_KEY_KP_Home, vk::home},
    Entry{XKB_KEY_KP_Left, vk::left},
    Entry{XKB_KEY_KP_Up, vk::up},
    Entry{XKB_KEY_KP_Right, vk::right},
    Entry{XKB_KEY_KP_Down, vk::down},
    Entry{XKB_KEY_KP_Prior, vk::prior},
    Entry{XKB_KEY_KP_Next, vk::next},
    Entry{XKB_KEY_KP_End, vk::end},
    Entry{XKB_KEY_KP_Begin, vk::clear},  // the 5 without Num Lock
    Entry{XKB_KEY_KP_Insert, vk::insert},
    Entry{XKB_KEY_KP_Delete, vk::del},
    Entry{XKB_KEY_KP_Multiply, vk::multiply},
    Entry{XKB_KEY_KP_Add, vk::add},
    // The point key of layouts whose decimal sign is a comma (German, among many).
    Entry{XKB_KEY_KP_Separator, vk::decimal},
    Entry{XKB_KEY_KP_Subtract, vk::subtract},
    Entry{XKB_KEY_KP_Decimal, vk::decimal},
    Entry{XKB_KEY_KP_Divide, vk::divide},
    Entry{XKB_KEY_KP_Equal, vk::oem_plus},
};

// The digit row and the punctuation keys, by their place.
constexpr std::array kByPlace = {
    Entry{KEY_1, vk::digit0 + 1},     Entry{KEY_2, vk::digit0 + 2},
    Entry{KEY_3, vk::digit0 + 3},     Entry{KEY_4, vk::digit0 + 4},
    Entry{KEY_5, vk::digit0 + 5},     Entry{KEY_6, vk::digit0 + 6},
    Entry{KEY_7, vk::digit0 + 7},     Entry{KEY_8, vk::digit0 + 8},
    Entry{KEY_9, vk::digit0 + 9},     Entry{KEY_0, vk::digit0},
    Entry{KEY_SEMICOLON, vk::oem_1},  Entry{KEY_EQUAL, vk::oem_plus},
    Entry{KEY_COMMA, vk::oem_comma},  Entry{KEY_MINUS, vk::oem_minus},
    Entry{KEY_DOT, vk::oem_period},   Entry{KEY_SLASH, vk::oem_2},
    Entry{KEY_GRAVE, vk::oem_3},      Entry{KEY_LEFTBRACE, vk::oem_4},
    Entry{KEY_BACKSLASH, vk::oem_5},  Entry{KEY_RIGHTBRACE, vk::oem_6},
    Entry{KEY_APOSTROPHE, vk::oem_7}, Entry{KEY_102ND, vk::oem_102},
};

// The same keys by what they type on a US keyboard, for keys whose place is not known.
constexpr std::array kByCharacter = {
    Entry{XKB_KEY_semicolon, vk::oem_1},   Entry{XKB_KEY_equal, vk::oem_plus},
    Entry{XKB_KEY_comma, vk::oem_comma},   Entry{XKB_KEY_minus, vk::oem_minus},
    Entry{XKB_KEY_period, vk::oem_period}, Entry{XKB_KEY_slash, vk::oem_2},
    Entry{XKB_KEY_grave, vk::oem_3},       Entry{XKB_KEY_bracketleft, vk::oem_4},
    Entry{XKB_KEY_backslash, vk::oem_5},   Entry{XKB_KEY_bracketright, vk::oem_6},
    Entry{XKB_KEY_apostrophe, vk::oem_7},  Entry{XKB_KEY_less, vk::oem_102},
};

// The letter keys by place, A to Z.
constexpr std::array<std::uint32_t, 26> kLetterPlaces = {
    KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
    KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z};

// One range covers the keypad's digits, operators and cursor keys. It also takes in keypad keysyms
// kKeypadKeys does not list, such as KP_F1, and those end up as 0.
bool is_keypad(std::uint32_t keysym) {
  return keysym >= XKB_KEY_KP_Space && keysym <= XKB_KEY_KP_Equal;
}

unsigned keypad_key(std::uint32_t keysym) {
  // With Num Lock the 7 key resolves to KP_7 and gives numpad0 + 7; without it the key resolves to
  // KP_Home, which the table turns into home.
  if (keysym >= XKB_KEY_KP_0 && keysym <= XKB_KEY_KP_9) {
    return vk::numpad0 + (keysym - XKB_KEY_KP_0);
  }
  return look_up(kKeypadKeys, keysym);
}

unsigned named_key(std::uint32_t keysym) {
  // The function keysyms are consecutive, so F5 gives f1 + 4.
  if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F24) {
    return vk::f1 + (keysym - XKB_KEY_F1);
  }
  return look_up(kNamedKeys, keysym);
}

unsigned latin_letter(std::uint32_t keysym) {
  if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z) {
    return vk::letter_a + (keysym - XKB_KEY_a);
  }
  if (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z) {
    return vk::letter_a + (keysym - XKB_KEY_A);
  }
  return 0;
}

unsigned by_character(std::uint32_t keysym) {
  if (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9) {
    return vk::digit0 + (keysym - XKB_KEY_0);
  }
  return look_up(kByCharacter, keysym);
}

// Evdev codes follow the rows of the keyboard, not the alphabet, so the letter comes from the
// position in the table: KEY_C is at index 2 and gives letter_a + 2.
unsigned letter_place(std::uint32_t evdev_code) {
  auto it = std::find(kLetterPlaces.begin(), kLetterPlaces.end(), evdev_code);
  return it != kLetterPlaces.end()
             ? vk::letter_a + static_cast<unsigned>(it - kLetterPlaces.begin())
             : 0;
}

// The digit and punctuation places win whatever they type: the French 1 key types an ampersand and
// is still digit 1. A letter place gives way to a digit or punctuation mark it types: the French
// key at KEY_M types a comma and gives oem_comma. If it types neither, as on a Cyrillic layout, it
// gives the US letter of that place.
unsigned by_place(std::uint32_t base, std::uint32_t evdev_code) {
  if (unsigned code = look_up(kByPlace, evdev_code)) {
    return code;
  }
  if (unsigned letter = letter_place(evdev_code)) {
    const unsigned typed = by_character(base);
    return typed != 0 ? typed : letter;
  }
  return by_character(base);
}

}  // namespace

KeySyms key_syms_in(xkb_state* state, std::uint32_t evdev_code) {
  // xkb keycodes are evdev codes shifted by a fixed offset.
  const xkb_keycode_t keycode = evdev_code + kEvdevKeycodeOffset;
  KeySyms key{.resolved = xkb_state_key_get_one_sym(state, keycode), .evdev_code = evdev_code};
  const xkb_layout_index_t layout = xkb_state_key_get_layout(state, keycode);
  const xkb_keysym_t* first_level = nullptr;
  // Level 0 of the layout in effect is the key without Shift or AltGr. Unless the key has exactly
  // one keysym there, base keeps its default.
  if (layout != XKB_LAYOUT_INVALID &&
      xkb_keymap_key_get_syms_by_level(xkb_state_get_keymap(state), keycode, layout, 0,
                                       &first_level) == 1) {
    key.base = first_level[0];
  }
  return key;
}

unsigned virtual_key_for(const KeySyms& key) {
  // The base keysym only tells that the key is on the keypad; the resolved one picks the code,
  // because here Num Lock must make a difference.
  if (is_keypad(key.base)) {
    return keypad_key(key.resolved);
  }
  if (unsigned code = named_key(key.base)) {
    return code;
  }
  // Latin letters go by what they type, not by place: the French key at KEY_Q types a and gives
  // the code of A. This must come before by_place, which would take the French M key for oem_1,
  // since it lies at KEY_SEMICOLON.
  if (unsigned letter = latin_letter(key.base)) {
    return letter;
  }
  // Without an evdev code, only the US character tables are left to try.
  return key.evdev_code ? by_place(key.base, *key.evdev_code) : by_character(key.base);
}

// Leaves out the control characters below 0x20, DEL, and 0x80 to 0x9F; 0xA0, the no-break space,
// passes.
bool is_typed_character(char32_t c) {
  return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0);
}

// xkbcommon gives control characters for some keys, such as 0x0D for Return and 0x1B for Escape,
// and 0 for keys without a character. The filter makes them all 0, so these keys type no text.
char32_t text_for_keysym(std::uint32_t keysym) {
  char32_t c = xkb_keysym_to_utf32(keysym);
  return is_typed_character(c) ? c : 0;
}

// Left and right keys share a bit, and Meta counts as Alt, as in kNamedKeys. AltGr gives 0 here
// although its virtual key is menu, so it does not count as Alt; Super and the lock keys give 0
// too.
unsigned modifier_of_keysym(std::uint32_t keysym) {
  switch (keysym) {
    case XKB_KEY_Shift_L:
    case XKB_KEY_Shift_R:
      return static_cast<unsigned>(Modifier::shift);
    case XKB_KEY_Control_L:
    case XKB_KEY_Control_R:
      return static_cast<unsigned>(Modifier::ctrl);
    case XKB_KEY_Alt_L:
    case XKB_KEY_Alt_R:
    case XKB_KEY_Meta_L:
    case XKB_KEY_Meta_R:
      return static_cast<unsigned>(Modifier::alt);
    default:
      return 0;
  }
}

}  // namespace platform
