// Asks fontconfig itself, apart from the platform, whether the machine has fonts for a script, so
// a test can skip where none is installed and fail where the platform misses one that is.
#pragma once

#include <string_view>

namespace testing_support {

// True when each character of `text` is in some installed scalable font.
bool installed_fonts_hold(std::string_view utf8);

}  // namespace testing_support
