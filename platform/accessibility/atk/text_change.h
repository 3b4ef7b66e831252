// What changed between two texts of a field, as AT-SPI tells it: characters removed at a
// position, then characters inserted there.
#pragma once

#include <glib.h>

#include <string>

#include "accessibility/bridge_abi.h"

namespace platform::a11y {

struct TextChange {
  glong position = 0;  // in characters
  std::string removed;
  std::string inserted;
};

// The change from `before` to `after`. When `after` is `before` with its selection (byte range
// `selection`, not empty) replaced, that is what is told, since that is what a person did: typing
// over selected text, pasting over it. Otherwise the shortest change: the common start and end
// kept, with whole UTF-8 characters.
TextChange text_change(const std::string& before, const std::string& after, TextRange selection);

}  // namespace platform::a11y
