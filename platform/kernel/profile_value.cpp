/*
 * Reads a number modulo 65536, stopping at the first character that is not a digit.
 */
#include "kernel/profile_value.h"

#include "kernel/profile_line.h"

namespace win16::profile {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::uint16_t leading_integer(std::string_view value) {
  std::size_t i = 0;
  while (i < value.size() && is_blank(value[i])) {
    ++i;
  }
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
    negative = value[i] == '-';
    ++i;
  }
  std::uint32_t number = 0;
  for (; i < value.size() && is_digit(value[i]); ++i) {
    // Masking at each digit keeps long numbers from overflowing and leaves the same low 16 bits:
    // 65537 ends as 1.
    number = (number * 10 + static_cast<std::uint32_t>(value[i] - '0')) & 0xFFFF;
  }
  return static_cast<std::uint16_t>(negative ? (0x10000 - number) & 0xFFFF : number);
}

}  // namespace win16::profile
