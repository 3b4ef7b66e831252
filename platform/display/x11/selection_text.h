// Text in the forms X selections carry it: the bytes of another program's answer (a property's
// type, format and value) read as UTF-8, and our UTF-8 given as Latin-1 to a reader that asks
// for STRING. Free of the connection, so that it can be tested and fuzzed on bytes alone.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <string_view>

namespace platform::x11 {

// The text of one answer or INCR piece as UTF-8 (not yet made what a paste takes: see
// display/pasted_text.h). STRING is Latin-1; any other type of 8-bit items is taken as UTF-8.
// Nothing when the items are not bytes (format 16 or 32): that is no text.
std::optional<std::string> utf8_of_selection(Atom type, int format, std::string_view bytes);

// `utf8` in Latin-1, each character beyond it as '?'.
std::string latin1_of(std::string_view utf8);

}  // namespace platform::x11
