// Fuzzes the D-Bus wire reader with what a session bus (or anything listening at its address)
// may send: a stream of bytes cut into messages as the connection cuts it.
//
// Checked: a message length is never past what it was given once known, a decoded message's
// body fits in it, and the readers of its body (the variant boolean, PropertiesChanged's
// booleans, string arguments) stay within it; our own calls read back as what they said.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "accessibility/dbus_wire.h"

using namespace platform::a11y;

namespace {

void check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

void read_body(const dbus::Message& message) {
  dbus::variant_boolean(message);
  if (auto changed = dbus::changed_booleans(message)) {
    for (const dbus::BooleanProperty& property : *changed) {
      check(property.name.size() <= message.body.size());
    }
  }
  if (auto arguments = dbus::string_arguments(message)) {
    check(arguments->size() == message.signature.size());
    std::size_t total = 0;
    for (const std::string& argument : *arguments) {
      total += argument.size();
    }
    check(total <= message.body.size());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view stream(reinterpret_cast<const char*>(data), size);
  while (!stream.empty()) {
    std::optional<std::size_t> length = dbus::message_length(stream);
    if (!length || *length == 0) {
      break;  // not a message, or one that needs more bytes
    }
    check(*length <= stream.size());
    std::optional<dbus::Message> message = dbus::decode(stream.substr(0, *length));
    if (message) {
      check(message->body.size() < *length);
      read_body(*message);
    }
    stream.remove_prefix(*length);
  }
  // A call of ours, named from the input, reads back whole.
  dbus::MethodCall call;
  call.member = "GetAddress";
  call.path = "/org/a11y/bus";
  call.arguments.emplace_back(reinterpret_cast<const char*>(data), size < 64 ? size : 64);
  const std::string bytes = dbus::encode(call);
  std::optional<std::size_t> length = dbus::message_length(bytes);
  check(length && *length == bytes.size());
  std::optional<dbus::Message> back = dbus::decode(bytes);
  check(back && back->member == call.member && back->path == call.path);
  std::optional<std::vector<std::string>> arguments = dbus::string_arguments(*back);
  check(arguments && arguments->size() == 1 && arguments->front() == call.arguments.front());
  return 0;
}
