// Just enough of the D-Bus wire format to ask the session bus one question before any D-Bus
// library is loaded: method calls with string arguments out, and replies holding one variant
// boolean back. Little-endian out; either byte order in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::a11y::dbus {

struct MethodCall {
  std::string destination;
  std::string path;
  std::string interface;
  std::string member;
  std::vector<std::string> arguments;  // each of type "s"
  std::uint32_t serial = 1;
  bool auto_start = false;  // false: a service that is not running is not started for this call
};

std::string encode(const MethodCall& call);

struct Message {
  enum class Type : std::uint8_t { invalid = 0, method_call, method_return, error, signal };
  Type type = Type::invalid;
  std::uint32_t serial = 0;
  std::uint32_t reply_serial = 0;  // 0 when the message answers no call
  std::string sender;              // the unique name the bus daemon says sent it
  std::string path;
  std::string interface;
  std::string member;
  std::string signature;  // of the body
  std::string body;
  bool little_endian = true;  // the body's byte order
};

// The length of the whole message at the front of `bytes`: 0 while more bytes are needed,
// nothing when the bytes cannot be a message (or one larger than we would ever take).
std::optional<std::size_t> message_length(std::string_view bytes);
// Decodes one whole message (exactly message_length bytes); nothing when it is malformed.
std::optional<Message> decode(std::string_view whole);
// The value of a reply whose body is a variant holding a boolean (Properties.Get of a boolean).
std::optional<bool> variant_boolean(const Message& reply);

// The arguments of a message whose body holds strings only (signature "s", "ss", ...): a reply
// to GetNameOwner or GetAddress, the NameOwnerChanged signal. Nothing for any other body.
std::optional<std::vector<std::string>> string_arguments(const Message& message);

struct BooleanProperty {
  std::string name;
  bool value = false;
};
// The boolean properties a PropertiesChanged signal (body "sa{sv}as") reports changed, up to the
// first property of another type; nothing when the body is not of that form.
std::optional<std::vector<BooleanProperty>> changed_booleans(const Message& signal);

}  // namespace platform::a11y::dbus
