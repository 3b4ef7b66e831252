// UTF-8, the one encoding of every text in the platform: decoding, encoding, checking, and cutting
// a text without splitting a character.
//
// Positions are byte offsets. A malformed sequence (a stray continuation byte, an overlong form,
// a surrogate, a value beyond U+10FFFF, a sequence cut short, a byte that cannot start one) is
// taken one byte at a time: it decodes as U+FFFD, and a cut may fall after any of its bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::utf8 {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

constexpr bool is_continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The character at `pos` (which must be inside `text`); `pos` moves past it, by one byte for a
// malformed sequence, which gives U+FFFD.
char32_t decode(std::string_view text, std::size_t& pos);

// The bytes of a code point; empty for a surrogate or a value beyond Unicode.
std::string encode(char32_t code_point);

// True when every byte belongs to a well-formed sequence.
bool is_valid(std::string_view text);

// The start of the character holding `offset`; the end of the text for an offset past it.
std::size_t boundary_at_or_before(std::string_view text, std::size_t offset);
// The end of the character starting at `offset`; the character boundary before `offset`.
std::size_t next_boundary(std::string_view text, std::size_t offset);
std::size_t previous_boundary(std::string_view text, std::size_t offset);

// The length of the longest start of `text` of at most `max_bytes` bytes that ends on a
// character boundary, and that start itself.
std::size_t cut_length(std::string_view text, std::size_t max_bytes);
std::string_view cut(std::string_view text, std::size_t max_bytes);

}  // namespace platform::utf8
