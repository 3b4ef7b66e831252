// How a value read from a settings file is handed to the caller: as a 16-bit integer, or as text
// cut to the caller's buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace win16::profile {

// The leading decimal number of `value` (blanks before it and one '+' or '-' allowed), kept to its
// low 16 bits, so that -1 reads as 65535. A value that does not start with a number reads as 0.
std::uint16_t leading_integer(std::string_view value);

}  // namespace win16::profile
