// Suggestions from a combo box's own items (its recent list): those that begin with the text,
// without regard to case as the list's own searches match, in the list's order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform::autocomplete {

std::vector<std::string> recent_suggestions(HWND box, std::string_view text);

}  // namespace platform::autocomplete
