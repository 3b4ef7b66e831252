/*
 * Decodes and encodes UTF-8 and finds character boundaries. decode() alone judges what is well
 * formed: is_valid() walks a text with it, and boundary_at_or_before() asks it whether a possible
 * start really covers an offset, so checking and cutting agree. The other boundary functions and
 * the cuts build on boundary_at_or_before().
 */
#include "base/utf8.h"

#include <algorithm>

namespace platform::utf8 {

namespace {

struct Lead {
  int length = 0;  // 0: not a lead byte
  char32_t bits = 0;
  char32_t shortest = 0;  // the smallest value this length may encode
};

// The top bits give the length and the rest begin the value: 0xE2 is 1110 0010, so three bytes and
// the bits 2.
Lead lead_of(unsigned char byte) {
  if ((byte & 0xE0) == 0xC0)
    return {2, byte & 0x1Fu, 0x80};
  if ((byte & 0xF0) == 0xE0)
    return {3, byte & 0x0Fu, 0x800};
  if ((byte & 0xF8) == 0xF0)
    return {4, byte & 0x07u, 0x10000};
  return {};
}

bool is_scalar_value(char32_t value) {
  return value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
}

}  // namespace

char32_t decode(std::string_view text, std::size_t& pos) {
  const auto byte = static_cast<unsigned char>(text[pos]);
  if (byte < 0x80) {
    ++pos;
    return byte;
  }
  const Lead lead = lead_of(byte);
  const auto length = static_cast<std::size_t>(lead.length);
  if (length == 0 || pos + length > text.size()) {
    ++pos;
    return kReplacementCharacter;
  }
  char32_t value = lead.bits;
  for (std::size_t i = 1; i < length; ++i) {
    if (!is_continuation(text[pos + i])) {
      ++pos;
      return kReplacementCharacter;
    }
    // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
    value = (value << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3Fu);
  }
  // Overlong forms have well-shaped bytes and show only in the value: C0 80 gives 0, below the
  // 0x80 that two bytes must reach.
  if (value < lead.shortest || !is_scalar_value(value)) {
    ++pos;
    return kReplacementCharacter;
  }
  pos += length;
  return value;
}

std::string encode(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (!is_scalar_value(c)) {
    // Must come before the three-byte branch, whose range includes the surrogates D800 to DFFF.
    return {};
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

bool is_valid(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    // U+FFFD itself is three bytes, so a one-byte step means a malformed byte.
    if (decode(text, pos) == kReplacementCharacter && pos == start + 1)
      return false;
  }
  return true;
}

std::size_t boundary_at_or_before(std::string_view text, std::size_t offset) {
  if (offset >= text.size())
    return text.size();
  // Step back over at most three continuation bytes to the start of the character holding
  // `offset`; if that start does not decode to a sequence covering `offset`, the byte at
  // `offset` stands alone.
  std::size_t start = offset;
  while (start > 0 && offset - start < 3 && is_continuation(text[start]))
    --start;
  std::size_t pos = start;
  decode(text, pos);
  // In the bytes 61 E2 82 AC, offset 3 steps back to 1, where decoding ends at 4, so 1 is the
  // answer. In 61 82, offset 1 steps back to 0, but decoding ends at 1, so the offset itself
  // stands.
  return pos > offset ? start : offset;
}

std::size_t next_boundary(std::string_view text, std::size_t offset) {
  if (offset >= text.size())
    return text.size();
  std::size_t pos = boundary_at_or_before(text, offset);
  decode(text, pos);
  return pos;
}

std::size_t previous_boundary(std::string_view text, std::size_t offset) {
  if (offset == 0)
    return 0;
  // For an empty text the subtraction wraps to a huge offset, which gives the text's size, 0.
  return boundary_at_or_before(text, std::min(offset, text.size()) - 1);
}

std::size_t cut_length(std::string_view text, std::size_t max_bytes) {
  // `max_bytes` is the first byte left out, so the cut falls at the start of the character holding
  // it.
  return text.size() <= max_bytes ? text.size() : boundary_at_or_before(text, max_bytes);
}

std::string_view cut(std::string_view text, std::size_t max_bytes) {
  return text.substr(0, cut_length(text, max_bytes));
}

}  // namespace platform::utf8
