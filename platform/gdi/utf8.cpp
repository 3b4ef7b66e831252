/*
 * Decodes UTF-8 one character at a time; malformed input is reported as a replacement character,
 * not as an error. utf8_floor runs the same decoder to find where a character starts, so both
 * agree on the boundaries. The '&' helpers use it too, to make an underline span a whole character
 * rather than one byte.
 */
#include "gdi/text.h"

namespace platform::gdi {

namespace {

bool is_continuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

}  // namespace

// `pos` must be below the text's size on entry. It advances by at least one byte, so a loop up to
// the end terminates.
char32_t utf8_next(std::string_view utf8, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  int length = 0;
  char32_t value = 0;
  // The smallest value that needs this length; C0 80 decodes to 0, below 0x80, and is rejected as
  // overlong.
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    ++pos;
    return kReplacementCharacter;
  }
  if (pos + length > utf8.size()) {
    ++pos;
    return kReplacementCharacter;
  }
  for (int i = 1; i < length; ++i) {
    if (!is_continuation(byte(pos + i))) {
      // Only the lead byte is consumed, so C3 41 gives a replacement character and then 'A'.
      ++pos;
      return kReplacementCharacter;
    }
    // E2 82 AC builds 0x2, then 0x82, then 0x20AC.
    value = (value << 6) | (byte(pos + i) & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++pos;
    return kReplacementCharacter;
  }
  pos += length;
  return value;
}

std::size_t utf8_floor(std::string_view utf8, std::size_t offset) {
  if (offset >= utf8.size()) {
    return utf8.size();
  }
  // Step back over at most three continuation bytes to the start of the character holding
  // `offset`; if that start does not decode to a sequence covering `offset`, the byte at
  // `offset` stands alone.
  std::size_t start = offset;
  while (start > 0 && offset - start < 3 &&
         is_continuation(static_cast<unsigned char>(utf8[start]))) {
    --start;
  }
  std::size_t pos = start;
  utf8_next(utf8, pos);
  // In 61 C3 A9, offset 2 steps back to 1, where decoding ends at 3, so the result is 1.
  return pos > offset ? start : offset;
}

PrefixedText strip_prefix(std::string_view text) {
  PrefixedText out;
  out.visible.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != '&' && out.underline_at == std::string::npos) {
        // A byte offset into the stripped text: "R&&D &x" becomes "R&D x" with the underline at 4.
        out.underline_at = out.visible.size();
      }
    }
    out.visible.push_back(text[i]);
  }
  return out;
}

int prefixed_width(const Font& font, std::string_view text) {
  return font.text_width(strip_prefix(text).visible);
}

int draw_prefixed(const Font& font, const Canvas& c, int x, int y, std::string_view text,
                  Pixel color) {
  const PrefixedText p = strip_prefix(text);
  font.draw(c, x, y, p.visible, color);
  if (p.underline_at != std::string::npos) {
    const std::string_view v = p.visible;
    std::size_t end = p.underline_at;
    utf8_next(v, end);
    // Both ends are measured from the start of the text, so the line sits where the preceding text
    // puts the character.
    const int x0 = x + font.text_width(v.substr(0, p.underline_at));
    const int x1 = x + font.text_width(v.substr(0, end));
    hline(c, x0, x1, y + font.ascent() + 1, color);
  }
  return font.text_width(p.visible);
}

}  // namespace platform::gdi
