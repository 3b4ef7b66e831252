/*
 * Works out a top-level window's title from its caption or its static controls, and hands it to
 * the display. A change in a control is traced up to the window that holds it.
 */
#include "user/window_title.h"

#include <strings.h>

#include "platform/styles.h"
#include "user/services.h"
#include "user/user_state.h"
#include "user/window_manager.h"

namespace platform {

namespace {

bool is_text_static(const Window& w) {
  return w.window_class != nullptr && strcasecmp(w.window_class->name.c_str(), "static") == 0 &&
         is_text_static_style(w.style) && !w.text.empty();
}

}  // namespace

bool is_text_static_style(DWORD style) {
  switch (style & SS_TYPEMASK) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
      return true;
    default:
      return false;
  }
}

std::string spoken_text(const std::string& text) {
  std::string spoken;
  spoken.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '&') {
      // Skipping the second ampersand keeps it from being read as another mnemonic: "A&&B" gives
      // "A&B", "&File" gives "File".
      if (i + 1 < text.size() && text[i + 1] == '&')
        spoken += '&', ++i;
    } else if (c == '\r' || c == '\n' || c == '\t') {
      // A run of breaks adds one blank at most, and none at the start, so "A\r\nB" becomes "A B".
      if (!spoken.empty() && spoken.back() != ' ')
        spoken += ' ';
    } else {
      spoken += c;
    }
  }
  while (!spoken.empty() && spoken.back() == ' ')
    spoken.pop_back();
  return spoken;
}

std::string first_text(const Window& top) {
  const Window* first = nullptr;
  for (HWND c : top.children) {
    Window* w = window(c);
    if (w == nullptr || !is_text_static(*w))
      continue;
    // Strict comparisons let the earlier child win when two share the same corner.
    if (first == nullptr || w->rect.top < first->rect.top ||
        (w->rect.top == first->rect.top && w->rect.left < first->rect.left))
      first = w;
  }
  return first ? spoken_text(first->text) : std::string();
}

std::string desktop_title(const Window& top) {
  // The caption goes out unchanged, ampersands included; only the fallback passes through
  // spoken_text.
  return top.text.empty() ? first_text(top) : top.text;
}

void update_desktop_title(const Window& w) {
  const Window* top = window(top_level_of(w.handle));
  if (top == nullptr || !top->on_display || (top != &w && !top->text.empty()))
    return;  // a caption names the window whatever its controls show
  UserState::current().display().set_title(top->handle.value, desktop_title(*top));
}

}  // namespace platform
