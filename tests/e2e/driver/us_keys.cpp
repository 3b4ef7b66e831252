/*
 * Turns key names and ASCII characters into evdev key codes by searching small constant tables;
 * there is no changing state, so calls may come in any order. key_by_name() looks in the table of
 * names first and passes other single characters to key_for_character(), which computes letters
 * from their place in a keyboard row and looks up the remaining symbols in pairs.
 */
#include "us_keys.h"

#include <linux/input-event-codes.h>

#include <array>
#include <utility>

namespace driver {
namespace {

// Names match exactly, case included, and several may share a code, as "alt" and "Alt_L" do.
constexpr std::pair<std::string_view, unsigned> kNamedKeys[] = {
    {"alt", KEY_LEFTALT},
    {"shift", KEY_LEFTSHIFT},
    {"ctrl", KEY_LEFTCTRL},
    {"super", KEY_LEFTMETA},
    {"Alt_L", KEY_LEFTALT},
    {"Shift_L", KEY_LEFTSHIFT},
    {"Control_L", KEY_LEFTCTRL},
    {"Return", KEY_ENTER},
    {"Escape", KEY_ESC},
    {"Tab", KEY_TAB},
    {"BackSpace", KEY_BACKSPACE},
    {"Delete", KEY_DELETE},
    {"space", KEY_SPACE},
    {"Home", KEY_HOME},
    {"End", KEY_END},
    {"Up", KEY_UP},
    {"Down", KEY_DOWN},
    {"Left", KEY_LEFT},
    {"Right", KEY_RIGHT},
    {"F1", KEY_F1},
    {"F2", KEY_F2},
    {"F3", KEY_F3},
    {"F4", KEY_F4},
    {"F5", KEY_F5},
    {"F6", KEY_F6},
    {"F7", KEY_F7},
    {"F8", KEY_F8},
    {"F9", KEY_F9},
    {"F10", KEY_F10},
    {"F11", KEY_F11},
    {"F12", KEY_F12},
};

// The letter rows of the US layout, left to right.
constexpr std::string_view kTopRow = "qwertyuiop";
constexpr std::string_view kMiddleRow = "asdfghjkl";
constexpr std::string_view kBottomRow = "zxcvbnm";

// The other printable ASCII characters: unshifted and shifted on the same key.
constexpr std::array<std::pair<std::string_view, unsigned>, 21> kSymbolKeys = {{
    {"1!", KEY_1},         {"2@", KEY_2},          {"3#", KEY_3},         {"4$", KEY_4},
    {"5%", KEY_5},         {"6^", KEY_6},          {"7&", KEY_7},         {"8*", KEY_8},
    {"9(", KEY_9},         {"0)", KEY_0},          {"-_", KEY_MINUS},     {"=+", KEY_EQUAL},
    {"[{", KEY_LEFTBRACE}, {"]}", KEY_RIGHTBRACE}, {";:", KEY_SEMICOLON}, {"'\"", KEY_APOSTROPHE},
    {"`~", KEY_GRAVE},     {"\\|", KEY_BACKSLASH}, {",<", KEY_COMMA},     {".>", KEY_DOT},
    {"/?", KEY_SLASH},
}};

// Relies on evdev numbering the letters of a row consecutively from left to right: 'e' is at index
// 2 of the top row, so KEY_Q (16) + 2 gives 18, KEY_E. Takes lowercase letters only.
std::optional<unsigned> letter_key(char lower) {
  const struct {
    std::string_view letters;
    unsigned first;
  } rows[] = {{kTopRow, KEY_Q}, {kMiddleRow, KEY_A}, {kBottomRow, KEY_Z}};
  for (const auto& row : rows) {
    if (auto at = row.letters.find(lower); at != std::string_view::npos) {
      return row.first + static_cast<unsigned>(at);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<unsigned> key_by_name(std::string_view name) {
  for (const auto& [key_name, code] : kNamedKeys) {
    if (key_name == name) {
      return code;
    }
  }
  if (name.size() == 1) {
    // The result is a bare code with no room for Shift, so "a" and "4" are found but "A" and "$"
    // are not; a combination has to name shift itself, as in "shift+a".
    if (auto key = key_for_character(name[0]); key && !key->shift) {
      return key->code;
    }
  }
  return std::nullopt;
}

std::optional<UsKey> key_for_character(char c) {
  if (c == ' ') {
    return UsKey{KEY_SPACE, false};
  }
  if (c >= 'a' && c <= 'z') {
    // The dereference needs no check: the three rows hold 10 + 9 + 7 = 26 letters, the whole
    // alphabet.
    return UsKey{*letter_key(c), false};
  }
  if (c >= 'A' && c <= 'Z') {
    return UsKey{*letter_key(static_cast<char>(c - 'A' + 'a')), true};
  }
  // For "4$", '4' gives KEY_4 without Shift and '$' gives KEY_4 with it. Tabs, newlines and bytes
  // outside ASCII match no pair and end in nullopt.
  for (const auto& [pair, code] : kSymbolKeys) {
    if (pair[0] == c) {
      return UsKey{code, false};
    }
    if (pair[1] == c) {
      return UsKey{code, true};
    }
  }
  return std::nullopt;
}

}  // namespace driver
