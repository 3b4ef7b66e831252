// Laying out the text of a static control: lines split at line feeds, each wrapped at blanks to a
// width. A word wider than the width stands on a line of its own.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace platform::controls {

using TextMeasure = std::function<int(std::string_view)>;

std::vector<std::string_view> wrap_text(std::string_view text, int width,
                                        const TextMeasure& measure);

}  // namespace platform::controls
