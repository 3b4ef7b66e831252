// Wayland keys as classic virtual keys: letters by the layout, digits and punctuation by place,
// the keypad by what Num Lock makes of it.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include "display/wayland/key_map.h"

namespace platform::wayland {
namespace {

// Feeds virtual_key_for pairs of a keysym, which carries what layout and modifiers make of a key,
// and a place, which says which physical key it was, and compares the result with the Windows
// virtual-key code. The rows show which of the two decides: the keysym for Latin letters and the
// keypad, the place for digits and for letters of other scripts.
TEST(WaylandKeyMap, KeysGiveTheirClassicCodes) {
  const struct {
    xkb_keysym_t keysym;
    // These are the kernel's evdev codes, not XKB keycodes, which are 8 higher.
    std::uint32_t place;
    // Zero stands for a key without a classic code, as in the last row.
    unsigned vk;
    const char* what;
  } cases[] = {
      {XKB_KEY_a, KEY_A, 0x41, "a"},
      {XKB_KEY_A, KEY_A, 0x41, "A with Shift"},
      {XKB_KEY_q, KEY_A, 0x51, "AZERTY: q where a US keyboard has A"},
      {XKB_KEY_m, KEY_SEMICOLON, 0x4D, "AZERTY: m on the semicolon key"},
      {XKB_KEY_Cyrillic_ef, KEY_A, 0x41, "a Cyrillic letter: by place"},
      {XKB_KEY_1, KEY_1, 0x31, "1"},
      {XKB_KEY_exclam, KEY_1, 0x31, "! is Shift+1"},
      {XKB_KEY_ampersand, KEY_1, 0x31, "AZERTY: & on the 1 key"},
      {XKB_KEY_0, KEY_0, 0x30, "0"},
      {XKB_KEY_Return, KEY_ENTER, 0x0D, "Enter"},
      {XKB_KEY_KP_Enter, KEY_KPENTER, 0x0D, "keypad Enter"},
      {XKB_KEY_Escape, KEY_ESC, 0x1B, "Escape"},
      {XKB_KEY_space, KEY_SPACE, 0x20, "Space"},
      {XKB_KEY_Tab, KEY_TAB, 0x09, "Tab"},
      {XKB_KEY_ISO_Left_Tab, KEY_TAB, 0x09, "Shift+Tab"},
      {XKB_KEY_BackSpace, KEY_BACKSPACE, 0x08, "Backspace"},
      {XKB_KEY_Alt_L, KEY_LEFTALT, 0x12, "Alt"},
      {XKB_KEY_Control_R, KEY_RIGHTCTRL, 0x11, "right Ctrl"},
      {XKB_KEY_Shift_L, KEY_LEFTSHIFT, 0x10, "Shift"},
      {XKB_KEY_Down, KEY_DOWN, 0x28, "Down"},
      {XKB_KEY_F4, KEY_F4, 0x73, "F4"},
      {XKB_KEY_F12, KEY_F12, 0x7B, "F12"},
      {XKB_KEY_KP_7, KEY_KP7, 0x67, "keypad 7, Num Lock on"},
      {XKB_KEY_KP_Home, KEY_KP7, 0x24, "keypad 7, Num Lock off: Home"},
      {XKB_KEY_KP_Delete, KEY_KPDOT, 0x2E, "keypad point, Num Lock off: Delete"},
      {XKB_KEY_KP_Decimal, KEY_KPDOT, 0x6E, "keypad point, Num Lock on"},
      {XKB_KEY_minus, KEY_MINUS, 0xBD, "minus"},
      {XKB_KEY_apostrophe, KEY_APOSTROPHE, 0xDE, "apostrophe"},
      {XKB_KEY_less, KEY_102ND, 0xE2, "the key beside the left Shift"},
      {XKB_KEY_XF86AudioMute, KEY_MUTE, 0, "no classic code"},
  };
  // KEY_A gives 0x51 with the keysym q but 0x41 with a Cyrillic letter, which has no Latin code to
  // use. KEY_KP7 gives 0x67 or 0x24 depending on the keysym alone.
  for (const auto& c : cases) {
    EXPECT_EQ(virtual_key_for(c.keysym, c.place), c.vk) << c.what;
  }
}

}  // namespace
}  // namespace platform::wayland
