/*
 * Converts between UTF-8 and the Latin-1 of STRING, one character at a time.
 */
#include "display/x11/selection_text.h"

#include <X11/Xatom.h>

#include "base/utf8.h"

namespace platform::x11 {

std::optional<std::string> utf8_of_selection(Atom type, int format, std::string_view bytes) {
  if (format != 8) {
    return std::nullopt;
  }
  if (type != XA_STRING) {
    return std::string(bytes);
  }
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    // Latin-1 bytes equal their code points: 0xE9 becomes U+00E9, two bytes in UTF-8. The cast
    // keeps bytes above 0x7F from turning negative where char is signed.
    out += utf8::encode(static_cast<unsigned char>(c));
  }
  return out;
}

std::string latin1_of(std::string_view utf8) {
  std::string out;
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t c = utf8::decode(utf8, at);
    out.push_back(c <= 0xFF ? static_cast<char>(c) : '?');
  }
  return out;
}

}  // namespace platform::x11
