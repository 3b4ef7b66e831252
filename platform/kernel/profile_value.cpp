#include "kernel/profile_value.h"

#include "kernel/profile_line.h"

namespace win16::profile {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The length a lead byte announces; 1 for ASCII and for bytes that cannot start a sequence.
std::size_t sequence_length(unsigned char lead) {
  if ((lead & 0xE0) == 0xC0) {
    return 2;
  }
  if ((lead & 0xF0) == 0xE0) {
    return 3;
  }
  if ((lead & 0xF8) == 0xF0) {
    return 4;
  }
  return 1;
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
    number = (number * 10 + static_cast<std::uint32_t>(value[i] - '0')) & 0xFFFF;
  }
  return static_cast<std::uint16_t>(negative ? (0x10000 - number) & 0xFFFF : number);
}

std::size_t utf8_cut_length(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) {
    return text.size();
  }
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  std::size_t start = limit;
  while (start > 0 && limit - start < 3 && is_continuation(byte(start))) {
    --start;
  }
  if (is_continuation(byte(start))) {
    return limit;
  }
  return start + sequence_length(byte(start)) > limit ? start : limit;
}

}  // namespace win16::profile
