// The keysym table: what each key means to the window system, and the text a keysym types.
#include "display/keysym_map.h"

#include <gtest/gtest.h>

#include "display/backend.h"

namespace platform {
namespace {

// Checks three keysym lookups against fixed expectations: the virtual-key code of a key, the
// character a keysym types and the modifier bit it stands for. A KeyCase row pairs the keysym a
// key gives by itself with the one it gives under the active modifiers; a code of 0 means the key
// has none. The table loops print the row's name on a mismatch, so a new case there needs only a
// new row.
struct KeyCase {
  const char* name;
  std::uint32_t base;
  std::uint32_t resolved;
  unsigned vk;
};

// Keysym values as X and xkbcommon define them; codes as the classic desktop does.
constexpr KeyCase kKeys[] = {
    {"a", 0x61, 0x61, 0x41},
    {"A with Shift", 0x61, 0x41, 0x41},
    {"z", 0x7A, 0x7A, 0x5A},
    {"1 with Shift (exclam)", 0x31, 0x21, 0x31},
    {"Return", 0xFF0D, 0xFF0D, 0x0D},
    {"Tab", 0xFF09, 0xFF09, 0x09},
    {"Shift+Tab (ISO_Left_Tab)", 0xFF09, 0xFE20, 0x09},
    {"BackSpace", 0xFF08, 0xFF08, 0x08},
    {"Escape", 0xFF1B, 0xFF1B, 0x1B},
    {"space", 0x20, 0x20, 0x20},
    {"Delete", 0xFFFF, 0xFFFF, 0x2E},
    {"Prior", 0xFF55, 0xFF55, 0x21},
    {"End", 0xFF57, 0xFF57, 0x23},
    {"Down", 0xFF54, 0xFF54, 0x28},
    {"F1", 0xFFBE, 0xFFBE, 0x70},
    {"F4", 0xFFC1, 0xFFC1, 0x73},
    {"F12", 0xFFC9, 0xFFC9, 0x7B},
    {"F24", 0xFFD5, 0xFFD5, 0x87},
    {"Shift_L", 0xFFE1, 0xFFE1, 0x10},
    {"Control_R", 0xFFE4, 0xFFE4, 0x11},
    {"Alt_L", 0xFFE9, 0xFFE9, 0x12},
    {"AltGr (ISO_Level3_Shift)", 0xFE03, 0xFE03, 0x12},
    {"minus", 0x2D, 0x2D, 0xBD},
    {"bracketleft", 0x5B, 0x5B, 0xDB},
    {"apostrophe", 0x27, 0x22, 0xDE},
    {"less (the 102nd key)", 0x3C, 0x3C, 0xE2},
    {"KP_Add", 0xFFAB, 0xFFAB, 0x6B},
    {"KP_Enter", 0xFF8D, 0xFF8D, 0x0D},
    {"keypad 7 with Num Lock", 0xFF95, 0xFFB7, 0x67},
    {"keypad 7 without Num Lock", 0xFF95, 0xFF95, 0x24},
    {"keypad 5 without Num Lock", 0xFF9D, 0xFF9D, 0x0C},
    {"keypad point with Num Lock", 0xFF9F, 0xFFAE, 0x6E},
    {"keypad point without Num Lock", 0xFF9F, 0xFF9F, 0x2E},
    {"Cyrillic ef (no code of its own)", 0x6C6, 0x6C6, 0},
    {"VoidSymbol", 0xFFFFFF, 0xFFFFFF, 0},
};

// Neither keysym is enough alone. The two keypad 7 rows share base 0xFF95, and the resolved keysym
// decides between 0x67 and 0x24; Shift+1 resolves to 0x21, yet must keep 0x31, the code of its
// base.
TEST(KeysymMap, GivesEachKeyItsClassicCode) {
  for (const KeyCase& key : kKeys) {
    EXPECT_EQ(virtual_key_for_keysym(key.base, key.resolved), key.vk) << key.name;
  }
}

struct TextCase {
  const char* name;
  std::uint32_t keysym;
  char32_t text;
};

constexpr TextCase kTexts[] = {
    {"a", 0x61, U'a'},
    {"eacute (Latin-1)", 0xE9, U'é'},
    {"dotless i (Turkish)", 0x2B9, U'ı'},
    {"Cyrillic pe", 0x6D0, U'п'},
    {"EuroSign", 0x20AC, U'€'},
    {"a Unicode keysym (U+65E5)", 0x10065E5, U'日'},
    {"KP_1", 0xFFB1, U'1'},
    {"Return types nothing", 0xFF0D, 0},
    {"BackSpace types nothing", 0xFF08, 0},
    {"F1 types nothing", 0xFFBE, 0},
    {"a C1 control as a Unicode keysym", 0x1000085, 0},
};

// A Unicode keysym is 0x1000000 plus the code point, so 0x10065E5 gives U+65E5, while 0x1000085
// gives 0 because a control character is not text. Older keysyms such as 0x6D0 differ from their
// code point and need a mapping.
TEST(KeysymMap, TypesEveryCharacterAKeysymStandsFor) {
  for (const TextCase& text : kTexts) {
    EXPECT_EQ(text_for_keysym(text.keysym), text.text) << text.name;
  }
}

// AltGr shares code 0x12 with Alt in kKeys but has no modifier bit here, so one lookup cannot be
// derived from the other.
TEST(KeysymMap, NamesTheModifierOfModifierKeysOnly) {
  EXPECT_EQ(modifier_of_keysym(0xFFE2), static_cast<unsigned>(Modifier::shift));
  EXPECT_EQ(modifier_of_keysym(0xFFE3), static_cast<unsigned>(Modifier::ctrl));
  EXPECT_EQ(modifier_of_keysym(0xFFEA), static_cast<unsigned>(Modifier::alt));
  EXPECT_EQ(modifier_of_keysym(0xFE03), 0u) << "AltGr types; it is no Alt";
  EXPECT_EQ(modifier_of_keysym(0x61), 0u);
}

}  // namespace
}  // namespace platform
