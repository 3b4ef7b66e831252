// The text an input method is composing (its preedit), shown in a small box of its own just
// below the caret of the focused edit, white with a black frame, the text underlined and its
// cursor a bar: the look of X11's input-method servers, which draw it themselves. Here the window
// system draws it for the displays whose desktop leaves that to the program (Wayland's
// text-input protocol); the display reports the composition as input, and the edit reports
// where its caret is.
#pragma once

#include <string>

#include "gdi/surface.h"
#include "platform/types.h"

namespace platform {

inline constexpr char kCompositionClass[] = "#composition";

// Where the caret of the focused edit of `top` is, in the top-level window's coordinates; an empty
// rectangle: no edit of `top` has the caret any more. The display hears of it too (an input method
// places its candidates there).
void report_input_caret(HWND top, const Rect& caret);

// The input method composes `utf8`, its cursor at byte `cursor` (-1: no cursor shown); an empty
// text ends the composition.
void show_composition(const std::string& utf8, int cursor);

// The composition shown now, and its window (null while none shows): for tests.
const std::string& composition_text();
HWND composition_window();

void register_composition_class();

}  // namespace platform
