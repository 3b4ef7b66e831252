// Fuzzes what the X11 layer makes of another program's answer to a selection request: the
// property's type and format, and its bytes in INCR pieces of any size, into the text a paste
// takes.
//
// Input: a first byte choosing the type (even: STRING, odd: UTF8_STRING), a second the format
// (8, 16 or 32), a third the piece size (1 to 256), then the bytes. Checked: items that are not
// bytes give no text; the text is well-formed UTF-8 without NUL, within the byte limit (each
// malformed byte may grow to U+FFFD's three); a well-formed text without NUL comes through whole
// or, past the limit, as its start; Latin-1 goes back to the bytes it came from.
#include <X11/Xatom.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "base/utf8.h"
#include "display/pasted_text.h"
#include "display/x11/selection_text.h"

namespace {

void check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

constexpr Atom kUtf8String = 300;  // any atom that is not STRING

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) {
    return 0;
  }
  const Atom type = data[0] % 2 == 0 ? XA_STRING : kUtf8String;
  const int format = data[1] % 3 == 0 ? 8 : data[1] % 3 == 1 ? 16 : 32;
  const std::size_t piece = std::size_t{data[2]} + 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 3), size - 3);

  std::optional<std::string> text = platform::x11::utf8_of_selection(type, format, bytes);
  check(text.has_value() == (format == 8));
  if (!text) {
    return 0;
  }
  if (type == XA_STRING) {
    check(platform::utf8::is_valid(*text));
    check(platform::x11::latin1_of(*text) == bytes);
  }
  platform::PasteTransfer transfer;
  bool open = true;
  for (std::size_t at = 0; open && at < text->size(); at += piece) {
    open = transfer.add(std::string_view(*text).substr(at, piece));
  }
  const std::string pasted = transfer.text();
  check(platform::utf8::is_valid(pasted));
  check(pasted.find('\0') == std::string::npos);
  check(pasted.size() <= 3 * platform::kPasteByteLimit);
  if (platform::utf8::is_valid(*text) && text->find('\0') == std::string::npos) {
    check(text->starts_with(pasted));
    check(pasted.size() == text->size() || transfer.full());
  }
  return 0;
}
