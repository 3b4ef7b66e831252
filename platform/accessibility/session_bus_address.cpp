/*
 * Turns a session bus address into the Unix sockets a client can try. The text is cut at ';' into
 * entries, an entry starting with "unix:" is cut at ',' into key=value pairs, and the value of a
 * path or abstract key is unescaped. An entry that yields no socket is dropped without affecting
 * the others, so the result may be empty.
 */
#include "accessibility/session_bus_address.h"

#include <optional>

namespace platform::a11y {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Values in an address may escape any byte as %XX.
std::optional<std::string> unescape(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '%') {
      out += value[i];
      continue;
    }
    // Both hex digits must lie inside the value: for "%2F" i + 2 is 2, below the size of 3, while
    // "%2" makes the whole value invalid.
    if (i + 2 >= value.size())
      return std::nullopt;
    const int high = hex_digit(value[i + 1]);
    const int low = hex_digit(value[i + 2]);
    if (high < 0 || low < 0)
      return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    // On the last part end is npos, and substr cuts the oversized count to what is left. Empty
    // text gives one empty part.
    parts.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos)
      return parts;
    start = end + 1;
  }
}

std::optional<SocketAddress> parse_unix_address(std::string_view keys) {
  std::optional<SocketAddress> found;
  for (std::string_view pair : split(keys, ',')) {
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos)
      continue;
    const std::string_view key = pair.substr(0, equals);
    if (key != "path" && key != "abstract")
      continue;
    auto value = unescape(pair.substr(equals + 1));
    // One bad or empty value rejects the entire entry, even if an earlier pair was good.
    if (!value || value->empty())
      return std::nullopt;
    found = SocketAddress{*value, key == "abstract"};
  }
  return found;
}

}  // namespace

std::vector<SocketAddress> parse_bus_address(std::string_view address) {
  std::vector<SocketAddress> sockets;
  for (std::string_view entry : split(address, ';')) {
    constexpr std::string_view kUnix = "unix:";
    if (entry.substr(0, kUnix.size()) != kUnix)
      continue;
    if (auto socket = parse_unix_address(entry.substr(kUnix.size())))
      sockets.push_back(*socket);
  }
  return sockets;
}

}  // namespace platform::a11y
