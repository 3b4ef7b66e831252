// Fuzzes the decoder of the datagrams other processes send to a window's message port: any bytes
// from any sender of the user.
//
// Checked: only a datagram of exactly 24 bytes with the magic, version 1 and zero reserved bytes
// decodes, and what it decodes to encodes back to the very same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>

#include "user/remote_message.h"

namespace {

void check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<platform::RemoteMessage> message = platform::decode(std::span(data, size));
  if (!message) {
    return 0;
  }
  check(size == platform::kRemoteMessageBytes);
  check(std::memcmp(data, "W16M", 4) == 0 && data[4] == 1 && data[5] == 0 && data[14] == 0 &&
        data[15] == 0);
  const auto bytes = platform::encode(*message);
  check(std::memcmp(bytes.data(), data, size) == 0);
  return 0;
}
