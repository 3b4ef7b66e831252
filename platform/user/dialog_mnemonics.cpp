/*
 * Finds the control that a typed letter names in a dialog. mnemonic_control walks the children in
 * order, once round, and asks mnemonic_of for the underlined character of each visible, enabled
 * one. Both letters pass through folded before they are compared, and the first match ends the
 * walk.
 */
#include "user/dialog_mnemonics.h"

#include <strings.h>

#include <algorithm>
#include <optional>

#include "base/utf8.h"
#include "gdi/text.h"
#include "platform/win16.h"
#include "user/window_manager.h"

namespace platform {
namespace {

constexpr LRESULT kLabelCodes =
    DLGC_STATIC | DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON;

// Letters match without regard to case: ASCII and Latin-1 letters are folded.
char32_t folded(char32_t c) {
  // 0xD7 is the multiplication sign, which has no lower case. The capitals lie 0x20 below their
  // small letters: 0xC9 becomes 0xE9.
  const bool upper = (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
  return upper ? c + 0x20 : c;
}

bool is_static_text(const Window& control) {
  return strcasecmp(control.window_class->name.c_str(), "static") == 0;
}

// The underlined character of a label's text, if it has one.
std::optional<char32_t> mnemonic_of(const Window& control) {
  const LRESULT code = SendMessage(control.handle, WM_GETDLGCODE, 0, 0);
  if ((code & kLabelCodes) == 0 || (is_static_text(control) && (control.style & SS_NOPREFIX))) {
    return std::nullopt;
  }
  const gdi::PrefixedText text = gdi::strip_prefix(control.text);
  if (text.underline_at == std::string::npos) {
    return std::nullopt;
  }
  std::size_t at = text.underline_at;
  return utf8::decode(text.visible, at);
}

}  // namespace

HWND mnemonic_control(HWND dialog, HWND from, WPARAM letter) {
  Window* d = window(dialog);
  if (d == nullptr || d->children.empty()) {
    return HWND();
  }
  const std::vector<HWND>& children = d->children;
  const int n = static_cast<int>(children.size());
  const int start =
      static_cast<int>(std::find(children.begin(), children.end(), from) - children.begin());
  const char32_t wanted = folded(static_cast<char32_t>(letter));
  for (int step = 1; step <= n; ++step) {
    // With `from` at index 1 of 4, the steps visit 2, 3, 0, 1, so `from` itself is tried last.
    // When it is no child, start equals n and the walk begins at index 0.
    const int i = (start == n ? step - 1 : start + step) % n;
    Window* control = window(children[i]);
    if (control == nullptr || !control->visible() || !control->enabled()) {
      continue;
    }
    const std::optional<char32_t> mnemonic = mnemonic_of(*control);
    if (mnemonic && folded(*mnemonic) == wanted) {
      return control->handle;
    }
  }
  return HWND();
}

}  // namespace platform
