// Looking for a text on the screen as the dialog font draws it, whatever its script.
#pragma once

#include <string_view>

#include "gdi/surface.h"

namespace testing_support {

// True when `shown` holds, somewhere, exactly the pixels of `text` drawn in the dialog font (its
// bold weight, as captions use, with `bold`) in `ink` on `paper`: one line, from its left edge to
// the end of its last advance.
bool shows_text(const platform::Surface& shown, std::string_view text, platform::Pixel ink,
                platform::Pixel paper, bool bold = false);

// Whether the dialog font draws every character of `text` from some font, none as a box.
bool drawn_from_fonts(std::string_view text);

}  // namespace testing_support
