/*
 * Packs a message for another process into a fixed datagram and unpacks it on the other side.
 * Decoding checks the size, magic, version and reserved bytes before it reads a field, and both
 * directions must agree on each offset. Numbers move by shifts, so the machine's own byte order
 * does not matter.
 */
#include "user/remote_message.h"

#include <cstdint>
#include <cstring>

namespace platform {
namespace {

constexpr unsigned char kMagic[4] = {'W', '1', '6', 'M'};
constexpr unsigned char kVersion = 1;

// The lowest byte goes first: 0x0401 in two bytes becomes 01 04.
void put(unsigned char* out, std::uint64_t value, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    out[i] = static_cast<unsigned char>(value >> (8 * i));
  }
}

std::uint64_t get(const unsigned char* in, std::size_t size) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < size; ++i) {
    value |= static_cast<std::uint64_t>(in[i]) << (8 * i);
  }
  return value;
}

}  // namespace

std::array<unsigned char, kRemoteMessageBytes> encode(const RemoteMessage& message) {
  // Zeroing also sets the reserved bytes, which decode requires to be 0.
  std::array<unsigned char, kRemoteMessageBytes> bytes{};
  std::memcpy(bytes.data(), kMagic, sizeof kMagic);
  bytes[4] = kVersion;
  put(&bytes[6], message.window, 2);
  put(&bytes[8], message.message, 4);
  put(&bytes[12], message.wParam, 2);
  // Widened with its sign, so -1 fills all eight bytes with 0xFF.
  put(&bytes[16], static_cast<std::uint64_t>(static_cast<std::int64_t>(message.lParam)), 8);
  return bytes;
}

std::optional<RemoteMessage> decode(std::span<const unsigned char> bytes) {
  if (bytes.size() != kRemoteMessageBytes ||
      std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0 || bytes[4] != kVersion ||
      bytes[5] != 0 || get(&bytes[14], 2) != 0) {
    return std::nullopt;
  }
  RemoteMessage message{};
  message.window = static_cast<WORD>(get(&bytes[6], 2));
  message.message = static_cast<UINT>(get(&bytes[8], 4));
  message.wParam = static_cast<WPARAM>(get(&bytes[12], 2));
  message.lParam = static_cast<LPARAM>(static_cast<std::int64_t>(get(&bytes[16], 8)));
  return message;
}

}  // namespace platform
