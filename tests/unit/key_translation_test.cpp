// The key translation both real back ends use: what each key means to the window system, and
// the text it types, on real layouts compiled by xkbcommon from the system's keymaps.
#include "display/key_translation.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>
#include <string>

#include "base/utf8.h"
#include "display/backend.h"

namespace platform {
namespace {

// Checks how keys become virtual key codes, typed characters and modifier flags, by running tables
// of cases through the translation functions. Some tables give keysyms directly, with or without
// an evdev place; others take them from Layout, which compiles a keymap with xkbcommon, holds
// modifiers and reads keys from the resulting state. A key is described by a base keysym, the
// keysym resolved under the current modifiers and an optional place. A Layout must report
// compiled() before its hold, key or text is used, since those need its state.
struct KeyCase {
  const char* name;
  std::uint32_t base;
  std::uint32_t resolved;
  unsigned vk;
};

// Keys without a known place (an X server that does not number keys as evdev does): keysym
// values as X and xkbcommon define them; codes as the classic desktop does.
constexpr KeyCase kKeysWithoutPlace[] = {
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
    {"keypad point with a decimal comma (KP_Separator)", 0xFF9F, 0xFFAC, 0x6E},
    {"KP_Space", 0xFF80, 0xFF80, 0x20},
    {"KP_Tab", 0xFF89, 0xFF89, 0x09},
    {"KP_Equal", 0xFFBD, 0xFFBD, 0xBB},
    {"Cyrillic ef (no code of its own)", 0x6C6, 0x6C6, 0},
    {"VoidSymbol", 0xFFFFFF, 0xFFFFFF, 0},
};

// With no place, the answer has to come from the two keysyms alone, and both matter. Keypad 7 has
// the base 0xFF95 either way: resolved to 0xFFB7 it gives 0x67, resolved to itself 0x24. A key
// that neither keysym identifies, such as Cyrillic ef, gives 0.
TEST(KeyTranslation, NamesKeysByKeysymWhereThePlaceIsUnknown) {
  for (const KeyCase& key : kKeysWithoutPlace) {
    EXPECT_EQ(virtual_key_for(KeySyms{key.base, key.resolved, std::nullopt}), key.vk) << key.name;
  }
}

struct PlacedCase {
  const char* name;
  std::uint32_t base;
  std::uint32_t resolved;
  // An evdev code from linux/input-event-codes.h, not an X keycode, which is 8 higher for the same
  // key.
  std::uint32_t place;
  unsigned vk;
};

// Keys with their place, as Wayland and evdev X servers report them.
constexpr PlacedCase kPlacedKeys[] = {
    {"a", XKB_KEY_a, XKB_KEY_a, KEY_A, 0x41},
    {"A with Shift", XKB_KEY_a, XKB_KEY_A, KEY_A, 0x41},
    {"AZERTY: q where a US keyboard has A", XKB_KEY_q, XKB_KEY_q, KEY_A, 0x51},
    {"AZERTY: m on the semicolon key", XKB_KEY_m, XKB_KEY_m, KEY_SEMICOLON, 0x4D},
    {"AZERTY: the comma where a US keyboard has M", XKB_KEY_comma, XKB_KEY_comma, KEY_M, 0xBC},
    {"a Cyrillic letter: by place", XKB_KEY_Cyrillic_ef, XKB_KEY_Cyrillic_ef, KEY_A, 0x41},
    {"1", XKB_KEY_1, XKB_KEY_1, KEY_1, 0x31},
    {"! is Shift+1", XKB_KEY_1, XKB_KEY_exclam, KEY_1, 0x31},
    {"AZERTY: & on the 1 key", XKB_KEY_ampersand, XKB_KEY_ampersand, KEY_1, 0x31},
    {"0", XKB_KEY_0, XKB_KEY_0, KEY_0, 0x30},
    {"Enter", XKB_KEY_Return, XKB_KEY_Return, KEY_ENTER, 0x0D},
    {"keypad Enter", XKB_KEY_KP_Enter, XKB_KEY_KP_Enter, KEY_KPENTER, 0x0D},
    {"Escape", XKB_KEY_Escape, XKB_KEY_Escape, KEY_ESC, 0x1B},
    {"Space", XKB_KEY_space, XKB_KEY_space, KEY_SPACE, 0x20},
    {"Tab", XKB_KEY_Tab, XKB_KEY_Tab, KEY_TAB, 0x09},
    {"Shift+Tab", XKB_KEY_Tab, XKB_KEY_ISO_Left_Tab, KEY_TAB, 0x09},
    {"Backspace", XKB_KEY_BackSpace, XKB_KEY_BackSpace, KEY_BACKSPACE, 0x08},
    {"Alt", XKB_KEY_Alt_L, XKB_KEY_Alt_L, KEY_LEFTALT, 0x12},
    {"right Ctrl", XKB_KEY_Control_R, XKB_KEY_Control_R, KEY_RIGHTCTRL, 0x11},
    {"Shift", XKB_KEY_Shift_L, XKB_KEY_Shift_L, KEY_LEFTSHIFT, 0x10},
    {"Down", XKB_KEY_Down, XKB_KEY_Down, KEY_DOWN, 0x28},
    {"F4", XKB_KEY_F4, XKB_KEY_F4, KEY_F4, 0x73},
    {"F12", XKB_KEY_F12, XKB_KEY_F12, KEY_F12, 0x7B},
    {"keypad 7, Num Lock on", XKB_KEY_KP_Home, XKB_KEY_KP_7, KEY_KP7, 0x67},
    {"keypad 7, Num Lock off: Home", XKB_KEY_KP_Home, XKB_KEY_KP_Home, KEY_KP7, 0x24},
    {"keypad point, Num Lock off: Delete", XKB_KEY_KP_Delete, XKB_KEY_KP_Delete, KEY_KPDOT, 0x2E},
    {"keypad point, Num Lock on", XKB_KEY_KP_Delete, XKB_KEY_KP_Decimal, KEY_KPDOT, 0x6E},
    {"minus", XKB_KEY_minus, XKB_KEY_minus, KEY_MINUS, 0xBD},
    {"apostrophe", XKB_KEY_apostrophe, XKB_KEY_apostrophe, KEY_APOSTROPHE, 0xDE},
    {"the key beside the left Shift", XKB_KEY_less, XKB_KEY_less, KEY_102ND, 0xE2},
    {"no classic code", XKB_KEY_XF86AudioMute, XKB_KEY_XF86AudioMute, KEY_MUTE, 0},
};

// Latin letters follow the layout, so q on KEY_A gives 0x51, not 0x41. A Cyrillic letter has no
// code of its own and falls back to the place, giving 0x41 on KEY_A. The digit row keeps its
// digits whatever it types: the ampersand on KEY_1 still gives 0x31.
TEST(KeyTranslation, NamesKeysByLayoutAndPlace) {
  for (const PlacedCase& key : kPlacedKeys) {
    EXPECT_EQ(virtual_key_for(KeySyms{key.base, key.resolved, key.place}), key.vk) << key.name;
  }
}

// What a key gives on one layout: its virtual key and the text it types ("" for none).
struct Meaning {
  unsigned vk;
  // Dead keys count as typing nothing too, which is why the German "=" place and the French "["
  // place have an empty text but still a virtual key.
  const char* text;
};

struct PlaceRow {
  const char* name;  // the key as a US keyboard prints it
  std::uint32_t place;
  // One column per layout, selected through the member pointers in kLayouts.
  Meaning us, de, fr, ru;
};

// Every key place that a layout may give another meaning, with no modifier held.
constexpr PlaceRow kPlaces[] = {
    {"1", KEY_1, {0x31, "1"}, {0x31, "1"}, {0x31, "&"}, {0x31, "1"}},
    {"2", KEY_2, {0x32, "2"}, {0x32, "2"}, {0x32, "é"}, {0x32, "2"}},
    {"4", KEY_4, {0x34, "4"}, {0x34, "4"}, {0x34, "'"}, {0x34, "4"}},
    {"6", KEY_6, {0x36, "6"}, {0x36, "6"}, {0x36, "-"}, {0x36, "6"}},
    {"0", KEY_0, {0x30, "0"}, {0x30, "0"}, {0x30, "à"}, {0x30, "0"}},
    {"-", KEY_MINUS, {0xBD, "-"}, {0xBD, "ß"}, {0xBD, ")"}, {0xBD, "-"}},
    {"=", KEY_EQUAL, {0xBB, "="}, {0xBB, ""}, {0xBB, "="}, {0xBB, "="}},
    {"Q", KEY_Q, {0x51, "q"}, {0x51, "q"}, {0x41, "a"}, {0x51, "й"}},
    {"W", KEY_W, {0x57, "w"}, {0x57, "w"}, {0x5A, "z"}, {0x57, "ц"}},
    {"Y", KEY_Y, {0x59, "y"}, {0x5A, "z"}, {0x59, "y"}, {0x59, "н"}},
    {"[", KEY_LEFTBRACE, {0xDB, "["}, {0xDB, "ü"}, {0xDB, ""}, {0xDB, "х"}},
    {"]", KEY_RIGHTBRACE, {0xDD, "]"}, {0xDD, "+"}, {0xDD, "$"}, {0xDD, "ъ"}},
    {"A", KEY_A, {0x41, "a"}, {0x41, "a"}, {0x51, "q"}, {0x41, "ф"}},
    {";", KEY_SEMICOLON, {0xBA, ";"}, {0xBA, "ö"}, {0x4D, "m"}, {0xBA, "ж"}},
    {"'", KEY_APOSTROPHE, {0xDE, "'"}, {0xDE, "ä"}, {0xDE, "ù"}, {0xDE, "э"}},
    {"`", KEY_GRAVE, {0xC0, "`"}, {0xC0, ""}, {0xC0, "²"}, {0xC0, "ё"}},
    {"\\", KEY_BACKSLASH, {0xDC, "\\"}, {0xDC, "#"}, {0xDC, "*"}, {0xDC, "\\"}},
    {"Z", KEY_Z, {0x5A, "z"}, {0x59, "y"}, {0x57, "w"}, {0x5A, "я"}},
    {"M", KEY_M, {0x4D, "m"}, {0x4D, "m"}, {0xBC, ","}, {0x4D, "ь"}},
    {",", KEY_COMMA, {0xBC, ","}, {0xBC, ","}, {0xBC, ";"}, {0xBC, "б"}},
    {".", KEY_DOT, {0xBE, "."}, {0xBE, "."}, {0xBE, ":"}, {0xBE, "ю"}},
    {"/", KEY_SLASH, {0xBF, "/"}, {0xBF, "-"}, {0xBF, "!"}, {0xBF, "."}},
    {"the 102nd key", KEY_102ND, {0xE2, "<"}, {0xE2, "<"}, {0xE2, "<"}, {0xE2, "/"}},
    {"Space", KEY_SPACE, {0x20, " "}, {0x20, " "}, {0x20, " "}, {0x20, " "}},
    {"Enter", KEY_ENTER, {0x0D, ""}, {0x0D, ""}, {0x0D, ""}, {0x0D, ""}},
    {"Tab", KEY_TAB, {0x09, ""}, {0x09, ""}, {0x09, ""}, {0x09, ""}},
    {"keypad 7 (Num Lock off)", KEY_KP7, {0x24, ""}, {0x24, ""}, {0x24, ""}, {0x24, ""}},
    {"keypad point (Num Lock off)", KEY_KPDOT, {0x2E, ""}, {0x2E, ""}, {0x2E, ""}, {0x2E, ""}},
};

// Pairs the xkb layout name with its column in PlaceRow, so a single loop serves all layouts.
// Another layout needs a new column, its value in every row, and an entry here.
constexpr struct {
  const char* layout;
  Meaning PlaceRow::*meaning;
} kLayouts[] = {
    {"us", &PlaceRow::us}, {"de", &PlaceRow::de}, {"fr", &PlaceRow::fr}, {"ru", &PlaceRow::ru}};

// A layout compiled by xkbcommon from the system's keymaps (Debian's xkb-data), as a compositor
// or an X server would build it, and the state of its modifiers.
class Layout {
 public:
  // Each step needs the one before it. A failure throws nothing: it leaves state_ null, and
  // compiled() then returns false.
  explicit Layout(const char* name) {
    // These flags keep out the default include paths and the XKB_DEFAULT_* environment variables,
    // so the settings of the user running the tests cannot alter the keymap. The include path
    // therefore has to be added by hand before compiling.
    context_.reset(xkb_context_new(static_cast<xkb_context_flags>(
        XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES)));
    if (!context_ || !xkb_context_include_path_append(context_.get(), kKeymaps)) {
      return;
    }
    const xkb_rule_names names{.rules = "evdev", .model = "pc105", .layout = name};
    keymap_.reset(xkb_keymap_new_from_names(context_.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (keymap_) {
      state_.reset(xkb_state_new(keymap_.get()));
    }
  }

  static constexpr const char* kKeymaps = "/usr/share/X11/xkb";

  // The state is made last and only from a compiled keymap, so a non-null state implies that the
  // context and the keymap exist as well.
  bool compiled() const { return state_ != nullptr; }

  // Holds the named modifiers ("Shift", "Mod2" for Num Lock, "Mod5" for AltGr) and nothing else.
  void hold(std::initializer_list<const char*> modifiers) {
    xkb_mod_mask_t depressed = 0;
    for (const char* name : modifiers) {
      // The index is a bit position: Shift is 0 and gives mask 0x01, Mod2 is 4 and gives 0x10,
      // Mod5 is 7 and gives 0x80. The name must exist in the keymap, because the invalid index is
      // no usable shift count.
      depressed |= 1u << xkb_keymap_mod_get_index(keymap_.get(), name);
    }
    // This call replaces the whole modifier state, with nothing latched or locked and the first
    // layout group active, so an earlier hold leaves no trace. Num Lock is passed as depressed
    // rather than locked, which selects the same keypad level.
    xkb_state_update_mask(state_.get(), depressed, 0, 0, 0, 0, 0);
  }

  KeySyms key(std::uint32_t place) const { return key_syms_in(state_.get(), place); }

  std::string text(std::uint32_t place) const {
    // Uses the resolved keysym, so held modifiers count: AltGr with KEY_E on the German layout
    // gives the euro sign. Zero means no text and must become an empty string, to match Meaning,
    // rather than an encoded NUL character.
    const char32_t c = text_for_keysym(key(place).resolved);
    return c != 0 ? utf8::encode(c) : std::string();
  }

 private:
  // The release function is a template argument, so the deleter stores nothing and one template
  // serves all three xkbcommon types.
  template <typename T, void (*Free)(T*)>
  struct Deleter {
    void operator()(T* object) const { Free(object); }
  };
  std::unique_ptr<xkb_context, Deleter<xkb_context, xkb_context_unref>> context_;
  std::unique_ptr<xkb_keymap, Deleter<xkb_keymap, xkb_keymap_unref>> keymap_;
  std::unique_ptr<xkb_state, Deleter<xkb_state, xkb_state_unref>> state_;
};

TEST(KeyTranslation, EveryKeyPlaceOnRealLayouts) {
  for (const auto& [name, meaning] : kLayouts) {
    Layout layout(name);
    // An assertion, not an expectation: going on would read keys from a null state.
    ASSERT_TRUE(layout.compiled()) << "xkbcommon cannot compile the " << name << " layout from "
                                   << Layout::kKeymaps << " (Debian package xkb-data)";
    // hold is never called here, so the fresh state has no modifier down and Num Lock is off, as
    // the keypad rows expect.
    for (const PlaceRow& row : kPlaces) {
      // For the "fr" layout and row "Q" this picks {0x41, "a"}: the key printed Q on a US keyboard
      // is A on a French one.
      const Meaning& expected = row.*meaning;
      EXPECT_EQ(virtual_key_for(layout.key(row.place)), expected.vk)
          << name << ", the key " << row.name;
      EXPECT_EQ(layout.text(row.place), expected.text) << name << ", the key " << row.name;
    }
  }
}

TEST(KeyTranslation, ModifiersChangeTheTextButNotTheKey) {
  const struct {
    const char* layout;
    std::initializer_list<const char*> held;
    std::uint32_t place;
    Meaning meaning;
  } cases[] = {
      {"us", {"Shift"}, KEY_1, {0x31, "!"}},    {"us", {"Shift"}, KEY_A, {0x41, "A"}},
      {"us", {"Shift"}, KEY_TAB, {0x09, ""}},   {"de", {"Shift"}, KEY_7, {0x37, "/"}},
      {"fr", {"Shift"}, KEY_1, {0x31, "1"}},    {"fr", {"Shift"}, KEY_M, {0xBC, "?"}},
      {"de", {"Mod5"}, KEY_Q, {0x51, "@"}},     {"de", {"Mod5"}, KEY_E, {0x45, "€"}},
      {"fr", {"Mod5"}, KEY_0, {0x30, "@"}},     {"us", {"Mod2"}, KEY_KP7, {0x67, "7"}},
      {"us", {"Mod2"}, KEY_KPDOT, {0x6E, "."}}, {"de", {"Mod2"}, KEY_KPDOT, {0x6E, ","}},
      {"ru", {"Shift"}, KEY_A, {0x41, "Ф"}},
  };
  for (const auto& c : cases) {
    // A fresh layout for each case, as the layout name differs from case to case.
    Layout layout(c.layout);
    ASSERT_TRUE(layout.compiled()) << c.layout;
    layout.hold(c.held);
    // Shift and AltGr leave the virtual key alone: French KEY_1 is 0x31 whether it types "&" or,
    // with Shift, "1". Num Lock is the exception, turning keypad 7 from 0x24 into 0x67. The
    // failure message reads the first held name, so each case must hold at least one.
    EXPECT_EQ(virtual_key_for(layout.key(c.place)), c.meaning.vk)
        << c.layout << ", " << *c.held.begin() << " and key " << c.place;
    EXPECT_EQ(layout.text(c.place), c.meaning.text)
        << c.layout << ", " << *c.held.begin() << " and key " << c.place;
  }
}

// On a US keyboard the place and the keysym say the same: an X server without evdev key codes
// gives the same keys.
TEST(KeyTranslation, AUsLayoutGivesTheSameKeysWithoutPlaces) {
  Layout layout("us");
  ASSERT_TRUE(layout.compiled());
  for (const PlaceRow& row : kPlaces) {
    KeySyms key = layout.key(row.place);
    // Dropping the place forces the lookup by keysym. Only the US column can be compared this way,
    // since a Cyrillic letter without a place has no code.
    key.evdev_code.reset();
    EXPECT_EQ(virtual_key_for(key), row.us.vk) << "the key " << row.name;
  }
}

struct TextCase {
  const char* name;
  std::uint32_t keysym;
  char32_t text;
};

// Latin-1 keysyms equal their code points, while older sets such as Cyrillic have numbers of their
// own: 0x6D0 is U+043F. Unicode keysyms are 0x1000000 plus the code point, so 0x1000085 is U+0085,
// a control character, and gives 0.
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

TEST(KeyTranslation, TypesEveryCharacterAKeysymStandsFor) {
  for (const TextCase& text : kTexts) {
    EXPECT_EQ(text_for_keysym(text.keysym), text.text) << text.name;
  }
}

TEST(KeyTranslation, ControlCharactersAreNoTypedText) {
  // The edges of both control ranges: 0x00 to 0x1F, and 0x7F to 0x9F.
  for (char32_t c : {U'\0', U'\t', U'\r', U'\x1B', U'\x1F', U'\x7F', U'\x80', U'\x9F'}) {
    EXPECT_FALSE(is_typed_character(c)) << static_cast<unsigned>(c);
  }
  // Space, "~" and U+00A0 lie just outside those ranges, so an off-by-one in a bound shows here.
  // The last character is above U+FFFF and would be lost in 16 bits.
  for (char32_t c : {U' ', U'~', U'\xA0', U'é', U'日', U'\U0001F600'}) {
    EXPECT_TRUE(is_typed_character(c)) << static_cast<unsigned>(c);
  }
}

TEST(KeyTranslation, NamesTheModifierOfModifierKeysOnly) {
  // The right Shift, left Ctrl and right Alt keysyms. AltGr below differs from them: its virtual
  // key is 0x12, the same as Alt's, yet it must report no modifier.
  EXPECT_EQ(modifier_of_keysym(0xFFE2), static_cast<unsigned>(Modifier::shift));
  EXPECT_EQ(modifier_of_keysym(0xFFE3), static_cast<unsigned>(Modifier::ctrl));
  EXPECT_EQ(modifier_of_keysym(0xFFEA), static_cast<unsigned>(Modifier::alt));
  EXPECT_EQ(modifier_of_keysym(0xFE03), 0u) << "AltGr types; it is no Alt";
  EXPECT_EQ(modifier_of_keysym(0x61), 0u);
}

}  // namespace
}  // namespace platform
