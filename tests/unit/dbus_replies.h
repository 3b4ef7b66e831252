// Replies as the bus daemon sends them, built byte by byte for the tests of our D-Bus client.
#pragma once

#include <cstdint>
#include <string>

namespace test_dbus {

using namespace std::string_literals;

// A method return (or another `type`) answering `reply_serial`, in byte order `order` ('l' or
// 'B'), with the fields REPLY_SERIAL and SIGNATURE and then `body`.
inline std::string reply(char order, std::uint32_t reply_serial, const std::string& body,
                         std::uint8_t type = 2, const std::string& signature = "v") {
  auto u32 = [order](std::uint32_t v) {
    std::string b(4, '\0');
    for (int i = 0; i < 4; ++i)
      b[order == 'l' ? i : 3 - i] = static_cast<char>(v >> (8 * i));
    return b;
  };
  std::string fields = "\x05\x01u\x00"s + u32(reply_serial) + "\x08\x01g\x00"s +
                       static_cast<char>(signature.size()) + signature + '\0';
  std::string message = std::string(1, order) + static_cast<char>(type) + "\x01\x01"s +
                        u32(static_cast<std::uint32_t>(body.size())) + u32(7) +
                        u32(static_cast<std::uint32_t>(fields.size())) + fields;
  message.resize((message.size() + 7) / 8 * 8, '\0');
  return message + body;
}

inline std::string boolean_variant(char order, bool value) {
  std::string word(4, '\0');
  word[order == 'l' ? 0 : 3] = value ? 1 : 0;
  return "\x01"
         "b\x00\x00"s +
         word;
}

}  // namespace test_dbus
