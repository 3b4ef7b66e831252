/*
 * Turns one SDL key into a classic virtual-key code by trying letters, function keys, the keypad's
 * digit and decimal keys, and then a table of the remaining keys. The first match wins, and 0
 * means that a step has no answer. Only the letter step reads the symbol the layout gives; the
 * others go by scancode, and the keypad step also reads the Num Lock bit. Nothing is kept between
 * calls, so the result depends on the keysym alone.
 */
#include "display/sdl/key_map.h"

#include <array>
#include <utility>

namespace platform::sdl {
namespace {

// The classic virtual-key codes, by their documented values.
namespace vk {
constexpr unsigned back = 0x08, tab = 0x09, clear = 0x0C, enter = 0x0D;
constexpr unsigned shift = 0x10, control = 0x11, menu = 0x12, pause = 0x13, capital = 0x14;
constexpr unsigned escape = 0x1B, space = 0x20;
constexpr unsigned prior = 0x21, next = 0x22, end = 0x23, home = 0x24;
constexpr unsigned left = 0x25, up = 0x26, right = 0x27, down = 0x28;
constexpr unsigned snapshot = 0x2C, insert = 0x2D, del = 0x2E, help = 0x2F;
// Bases of consecutive runs, to which the code below adds an offset: digit0 + 7 is 0x37 and
// letter_a + 25 is 0x5A, the ASCII values of '7' and 'Z'.
constexpr unsigned digit0 = 0x30, letter_a = 0x41;
constexpr unsigned lwin = 0x5B, rwin = 0x5C, apps = 0x5D;
constexpr unsigned numpad0 = 0x60, multiply = 0x6A, add = 0x6B, subtract = 0x6D;
constexpr unsigned decimal = 0x6E, divide = 0x6F, f1 = 0x70, f13 = 0x7C;
constexpr unsigned numlock = 0x90, scroll = 0x91;
constexpr unsigned oem_1 = 0xBA, oem_plus = 0xBB, oem_comma = 0xBC, oem_minus = 0xBD;
constexpr unsigned oem_period = 0xBE, oem_2 = 0xBF, oem_3 = 0xC0;
constexpr unsigned oem_4 = 0xDB, oem_5 = 0xDC, oem_6 = 0xDD, oem_7 = 0xDE, oem_102 = 0xE2;
}  // namespace vk

using Entry = std::pair<SDL_Scancode, unsigned>;

// Keys named by their place on the keyboard.
constexpr std::array kByPlace = {
    Entry{SDL_SCANCODE_BACKSPACE, vk::back},
    Entry{SDL_SCANCODE_TAB, vk::tab},
    Entry{SDL_SCANCODE_CLEAR, vk::clear},
    Entry{SDL_SCANCODE_RETURN, vk::enter},
    Entry{SDL_SCANCODE_RETURN2, vk::enter},
    Entry{SDL_SCANCODE_LSHIFT, vk::shift},
    Entry{SDL_SCANCODE_RSHIFT, vk::shift},
    Entry{SDL_SCANCODE_LCTRL, vk::control},
    Entry{SDL_SCANCODE_RCTRL, vk::control},
    Entry{SDL_SCANCODE_LALT, vk::menu},
    Entry{SDL_SCANCODE_RALT, vk::menu},
    Entry{SDL_SCANCODE_PAUSE, vk::pause},
    Entry{SDL_SCANCODE_CAPSLOCK, vk::capital},
    Entry{SDL_SCANCODE_ESCAPE, vk::escape},
    Entry{SDL_SCANCODE_SPACE, vk::space},
    Entry{SDL_SCANCODE_PAGEUP, vk::prior},
    Entry{SDL_SCANCODE_PAGEDOWN, vk::next},
    Entry{SDL_SCANCODE_END, vk::end},
    Entry{SDL_SCANCODE_HOME, vk::home},
    Entry{SDL_SCANCODE_LEFT, vk::left},
    Entry{SDL_SCANCODE_UP, vk::up},
    Entry{SDL_SCANCODE_RIGHT, vk::right},
    Entry{SDL_SCANCODE_DOWN, vk::down},
    Entry{SDL_SCANCODE_PRINTSCREEN, vk::snapshot},
    Entry{SDL_SCANCODE_INSERT, vk::insert},
    Entry{SDL_SCANCODE_DELETE, vk::del},
    Entry{SDL_SCANCODE_HELP, vk::help},
    Entry{SDL_SCANCODE_0, vk::digit0},
    Entry{SDL_SCANCODE_1, vk::digit0 + 1},
    Entry{SDL_SCANCODE_2, vk::digit0 + 2},
    Entry{SDL_SCANCODE_3, vk::digit0 + 3},
    Entry{SDL_SCANCODE_4, vk::digit0 + 4},
    Entry{SDL_SCANCODE_5, vk::digit0 + 5},
    Entry{SDL_SCANCODE_6, vk::digit0 + 6},
    Entry{SDL_SCANCODE_7, vk::digit0 + 7},
    Entry{SDL_SCANCODE_8, vk::digit0 + 8},
    Entry{SDL_SCANCODE_9, vk::digit0 + 9},
    Entry{SDL_SCANCODE_LGUI, vk::lwin},
    Entry{SDL_SCANCODE_RGUI, vk::rwin},
    Entry{SDL_SCANCODE_APPLICATION, vk::apps},
    Entry{SDL_SCANCODE_KP_MULTIPLY, vk::multiply},
    Entry{SDL_SCANCODE_KP_PLUS, vk::add},
    Entry{SDL_SCANCODE_KP_MINUS, vk::subtract},
    Entry{SDL_SCANCODE_KP_DIVIDE, vk::divide},
    Entry{SDL_SCANCODE_KP_ENTER, vk::enter},
    Entry{SDL_SCANCODE_NUMLOCKCLEAR, vk::numlock},
    Entry{SDL_SCANCODE_SCROLLLOCK, vk::scroll},
    Entry{SDL_SCANCODE_SEMICOLON, vk::oem_1},
    Entry{SDL_SCANCODE_EQUALS, vk::oem_plus},
    Entry{SDL_SCANCODE_COMMA, vk::oem_comma},
    Entry{SDL_SCANCODE_MINUS, vk::oem_minus},
    Entry{SDL_SCANCODE_PERIOD, vk::oem_period},
    Entry{SDL_SCANCODE_SLASH, vk::oem_2},
    Entry{SDL_SCANCODE_GRAVE, vk::oem_3},
    Entry{SDL_SCANCODE_LEFTBRACKET, vk::oem_4},
    Entry{SDL_SCANCODE_BACKSLASH, vk::oem_5},
    Entry{SDL_SCANCODE_NONUSHASH, vk::oem_5},
    Entry{SDL_SCANCODE_RIGHTBRACKET, vk::oem_6},
    Entry{SDL_SCANCODE_APOSTROPHE, vk::oem_7},
    Entry{SDL_SCANCODE_NONUSBACKSLASH, vk::oem_102},
};

// The keypad keys that type digits and the decimal point: with Num Lock on they are the numpad
// keys, with it off the cursor keys printed beside the digits.
struct KeypadEntry {
  SDL_Scancode place;
  unsigned with_num_lock;
  // These codes also belong to separate keys in kByPlace, so a caller cannot tell KP_7 without Num
  // Lock from Home: both give 0x24.
  unsigned without_num_lock;
};
constexpr std::array kKeypad = {
    KeypadEntry{SDL_SCANCODE_KP_0, vk::numpad0, vk::insert},
    KeypadEntry{SDL_SCANCODE_KP_1, vk::numpad0 + 1, vk::end},
    KeypadEntry{SDL_SCANCODE_KP_2, vk::numpad0 + 2, vk::down},
    KeypadEntry{SDL_SCANCODE_KP_3, vk::numpad0 + 3, vk::next},
    KeypadEntry{SDL_SCANCODE_KP_4, vk::numpad0 + 4, vk::left},
    KeypadEntry{SDL_SCANCODE_KP_5, vk::numpad0 + 5, vk::clear},
    KeypadEntry{SDL_SCANCODE_KP_6, vk::numpad0 + 6, vk::right},
    KeypadEntry{SDL_SCANCODE_KP_7, vk::numpad0 + 7, vk::home},
    KeypadEntry{SDL_SCANCODE_KP_8, vk::numpad0 + 8, vk::up},
    KeypadEntry{SDL_SCANCODE_KP_9, vk::numpad0 + 9, vk::prior},
    KeypadEntry{SDL_SCANCODE_KP_PERIOD, vk::decimal, vk::del},
};

// Tries the symbol first, so the key that types "a" on a French layout gives 0x41 although it sits
// at SDL_SCANCODE_Q. SDL's letter symbols are lowercase whether or not Shift is held, so one range
// is enough.
unsigned letter_for(const SDL_Keysym& key) {
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) {
    return vk::letter_a + static_cast<unsigned>(key.sym - SDLK_a);
  }
  // Reached when the symbol is no Latin letter, as on a Cyrillic layout. SDL numbers these
  // scancodes alphabetically, so SDL_SCANCODE_C is 2 past SDL_SCANCODE_A and gives 0x43.
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
    return vk::letter_a + static_cast<unsigned>(key.scancode - SDL_SCANCODE_A);
  }
  return 0;
}

// Needs two ranges because SDL's scancodes for F12 and F13 are not adjacent, though the
// virtual-key codes are: F12 gives 0x70 + 11 = 0x7B and F13 gives 0x7C.
unsigned function_key_for(SDL_Scancode place) {
  if (place >= SDL_SCANCODE_F1 && place <= SDL_SCANCODE_F12) {
    return vk::f1 + static_cast<unsigned>(place - SDL_SCANCODE_F1);
  }
  if (place >= SDL_SCANCODE_F13 && place <= SDL_SCANCODE_F24) {
    return vk::f13 + static_cast<unsigned>(place - SDL_SCANCODE_F13);
  }
  return 0;
}

}  // namespace

unsigned virtual_key_for(const SDL_Keysym& key) {
  // Must come before the table: on a French layout the key at SDL_SCANCODE_SEMICOLON types "m" and
  // has to give 0x4D, not the oem_1 that kByPlace holds for that place.
  if (unsigned letter = letter_for(key)) {
    return letter;
  }
  if (unsigned function_key = function_key_for(key.scancode)) {
    return function_key;
  }
  for (const KeypadEntry& entry : kKeypad) {
    if (entry.place == key.scancode) {
      // The Num Lock state is the one recorded in the keysym, not the keyboard's state at the time
      // of the call.
      return (key.mod & KMOD_NUM) ? entry.with_num_lock : entry.without_num_lock;
    }
  }
  // Each place is listed once, so the order of the entries does not matter. Several places may
  // share a code: both Shift keys give 0x10, and which side was pressed is lost here.
  for (const auto& [place, code] : kByPlace) {
    if (place == key.scancode) {
      return code;
    }
  }
  return 0;
}

}  // namespace platform::sdl
