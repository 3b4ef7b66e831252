/*
 * Turns method calls into D-Bus message bytes, and received bytes back into messages and the
 * values in their bodies. Writer appends values with the padding the format asks for; Reader walks
 * a bounded view and yields nothing once a value does not fit. A receiver first asks
 * message_length how many bytes at the front of its buffer form a message, hands exactly those to
 * decode, then passes the Message to the body reader that suits its signature. No state is kept
 * between calls, and malformed input comes back as an empty optional.
 */
#include "accessibility/dbus_wire.h"

namespace platform::a11y::dbus {

namespace {

constexpr std::size_t kFixedHeader = 16;  // up to and with the header fields' array length
// Limits the body and the header fields separately, so a whole message may come to slightly more
// than twice this.
constexpr std::size_t kLargestMessage = 1 << 20;

enum FieldCode : std::uint8_t {
  kPath = 1,
  kInterface = 2,
  kMember = 3,
  kErrorName = 4,
  kReplySerial = 5,
  kDestination = 6,
  kSender = 7,
  kSignature = 8,
};

// Rounds up to a multiple of `boundary`: aligned(13, 8) is 20 / 8 * 8 = 16, and aligned(16, 8)
// stays 16.
constexpr std::size_t aligned(std::size_t offset, std::size_t boundary) {
  return (offset + boundary - 1) / boundary * boundary;
}

class Writer {
 public:
  // Padding is counted from the start of the buffer, so one Writer must hold the message from its
  // first byte on.
  void pad(std::size_t boundary) { bytes_.resize(aligned(bytes_.size(), boundary), '\0'); }
  void byte(std::uint8_t b) { bytes_ += static_cast<char>(b); }
  void u32(std::uint32_t v) {
    pad(4);
    for (int i = 0; i < 4; ++i)
      byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  // Overwrites four bytes already written, without padding or growing the buffer, so offset + 4
  // must lie within it. It serves the lengths that are known only once what they count has been
  // written.
  void put_u32_at(std::size_t offset, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      bytes_[offset + i] = static_cast<char>(v >> (8 * i));
  }
  void string(std::string_view s) {
    // The length leaves out the closing nul, which Reader::text checks for and steps over.
    u32(static_cast<std::uint32_t>(s.size()));
    bytes_ += s;
    byte(0);
  }
  void signature(std::string_view s) {
    byte(static_cast<std::uint8_t>(s.size()));
    bytes_ += s;
    byte(0);
  }
  // One header field whose value is a string, an object path or a signature.
  void field(FieldCode code, char type, std::string_view value) {
    // A field is a struct and so starts on an 8-byte boundary. Its code and one-letter signature
    // take 1 + 3 bytes, which puts a string's length on a 4-byte boundary without more padding.
    pad(8);
    byte(code);
    signature(std::string_view(&type, 1));
    type == 'g' ? signature(value) : string(value);
  }
  std::size_t size() const { return bytes_.size(); }
  std::string& bytes() { return bytes_; }

 private:
  std::string bytes_;
};

class Reader {
 public:
  Reader(std::string_view bytes, bool little_endian)
      : bytes_(bytes), little_endian_(little_endian) {}

  void seek(std::size_t offset) { offset_ = offset; }
  // On false the offset already lies past the end, so the caller must stop reading.
  bool skip_to(std::size_t boundary) {
    offset_ = aligned(offset_, boundary);
    return offset_ <= bytes_.size();
  }
  std::optional<std::uint8_t> byte() {
    if (offset_ >= bytes_.size())
      return std::nullopt;
    return static_cast<std::uint8_t>(bytes_[offset_++]);
  }
  std::optional<std::uint32_t> u32() {
    // The order matters: the subtraction is unsigned and would wrap with an offset past the end,
    // which skip_to rules out first.
    if (!skip_to(4) || bytes_.size() - offset_ < 4)
      return std::nullopt;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const auto b = static_cast<std::uint8_t>(bytes_[offset_ + i]);
      // The bytes 01 00 00 00 give 1 in little-endian order, where the first is shifted by 0, and
      // 16777216 in big-endian order, where it is shifted by 24.
      v |= static_cast<std::uint32_t>(b) << (8 * (little_endian_ ? i : 3 - i));
    }
    offset_ += 4;
    return v;
  }
  // `length` bytes and the nul after them.
  std::optional<std::string> text(std::size_t length) {
    // Relies on the offset being within the view, as it is once the length in front of the text
    // has been read.
    if (bytes_.size() - offset_ < length + 1 || bytes_[offset_ + length] != '\0')
      return std::nullopt;
    std::string s(bytes_.substr(offset_, length));
    offset_ += length + 1;
    return s;
  }
  std::optional<std::string> string() {
    auto length = u32();
    return length ? text(*length) : std::nullopt;
  }
  std::optional<std::string> signature() {
    auto length = byte();
    return length ? text(*length) : std::nullopt;
  }
  std::size_t offset() const { return offset_; }

 private:
  std::string_view bytes_;
  bool little_endian_;
  std::size_t offset_ = 0;
};

// The message's first byte tells the byte order of its numbers. `offset` must be a multiple of 4,
// or u32 would move on to the next one; input that ends too early gives nothing.
std::optional<std::uint32_t> read_u32_at(std::string_view bytes, std::size_t offset) {
  if (bytes.empty() || (bytes[0] != 'l' && bytes[0] != 'B'))
    return std::nullopt;
  Reader r(bytes.substr(0, offset + 4), bytes[0] == 'l');
  r.seek(offset);
  return r.u32();
}

// Reads one header field into `message`; false when it is malformed.
bool read_field(Reader& r, Message& message) {
  if (!r.skip_to(8))
    return false;
  auto code = r.byte();
  auto type = r.signature();
  if (!code || !type || type->size() != 1)
    return false;
  // The value is read by its type whatever the code, so that the reader ends up behind it; a code
  // that is not kept, such as kDestination, is dropped. Any other type fails the field, since its
  // length is not known here.
  switch ((*type)[0]) {
    case 'u': {
      auto value = r.u32();
      if (value && *code == kReplySerial)
        message.reply_serial = *value;
      return value.has_value();
    }
    case 's':
    case 'o': {
      auto value = r.string();
      if (value && *code == kPath)
        message.path = *value;
      else if (value && *code == kInterface)
        message.interface = *value;
      else if (value && *code == kMember)
        message.member = *value;
      else if (value && *code == kSender)
        message.sender = *value;
      return value.has_value();
    }
    case 'g': {
      auto value = r.signature();
      if (value && *code == kSignature)
        message.signature = *value;
      return value.has_value();
    }
    default:
      return false;
  }
}

}  // namespace

// The order of the writes fixes the offsets patched below: body length at 4, serial at 8, fields'
// length at 12, and the fields from 16 on.
std::string encode(const MethodCall& call) {
  Writer w;
  w.byte('l');
  w.byte(static_cast<std::uint8_t>(Message::Type::method_call));
  w.byte(call.auto_start ? 0 : 0x2);  // NO_AUTO_START
  w.byte(1);                          // protocol version
  w.u32(0);                           // body length, filled in below
  w.u32(call.serial);
  w.u32(0);  // header fields' length, filled in below
  const std::size_t fields_start = w.size();
  w.field(kPath, 'o', call.path);
  if (!call.interface.empty())
    w.field(kInterface, 's', call.interface);
  w.field(kMember, 's', call.member);
  if (!call.destination.empty())
    w.field(kDestination, 's', call.destination);
  // Two arguments give the signature "ss"; with none the field is left out and the body stays
  // empty.
  if (!call.arguments.empty())
    w.field(kSignature, 'g', std::string(call.arguments.size(), 's'));
  // Must come before the padding: the fields' length does not count the bytes that bring the body
  // to its boundary.
  w.put_u32_at(12, static_cast<std::uint32_t>(w.size() - fields_start));
  w.pad(8);
  const std::size_t body_start = w.size();
  for (const std::string& argument : call.arguments)
    w.string(argument);
  w.put_u32_at(4, static_cast<std::uint32_t>(w.size() - body_start));
  return std::move(w.bytes());
}

// With 109 bytes of fields and 20 of body, the body starts at aligned(16 + 109, 8) = 128 and the
// total is 148. A buffer of 147 bytes then gives 0, and one of 150 gives 148, its last two bytes
// belonging to the next message.
std::optional<std::size_t> message_length(std::string_view bytes) {
  if (bytes.size() < kFixedHeader)
    return bytes.empty() || bytes[0] == 'l' || bytes[0] == 'B' ? std::optional<std::size_t>(0)
                                                               : std::nullopt;
  auto body = read_u32_at(bytes, 4);
  auto fields = read_u32_at(bytes, 12);
  // Checked before the sum, so that a huge claimed length is refused at once instead of being
  // waited for.
  if (!body || !fields || *body > kLargestMessage || *fields > kLargestMessage)
    return std::nullopt;
  const std::size_t total = aligned(kFixedHeader + *fields, 8) + *body;
  return bytes.size() >= total ? total : 0;
}

std::optional<Message> decode(std::string_view whole) {
  auto length = message_length(whole);
  if (!length || *length == 0 || *length != whole.size())
    return std::nullopt;
  Message message;
  const auto type = static_cast<std::uint8_t>(whole[1]);
  if (type < 1 || type > 4)
    return std::nullopt;
  message.type = static_cast<Message::Type>(type);
  message.little_endian = whole[0] == 'l';
  // Dereferenced without a test because message_length has already found a full header and a known
  // byte order.
  message.serial = *read_u32_at(whole, 8);
  const std::size_t fields_end = kFixedHeader + *read_u32_at(whole, 12);
  // The view ends with the fields, so a field whose length runs on into the body fails instead of
  // reading it.
  Reader r(whole.substr(0, fields_end), whole[0] == 'l');
  r.seek(kFixedHeader);
  while (r.offset() < fields_end) {
    if (!read_field(r, message))
      return std::nullopt;
  }
  message.body = std::string(whole.substr(aligned(fields_end, 8)));
  return message;
}

std::optional<bool> variant_boolean(const Message& reply) {
  if (reply.type != Message::Type::method_return || reply.signature != "v")
    return std::nullopt;
  // The body starts on an 8-byte boundary of the message, so offsets within it align alike.
  Reader r(reply.body, true);
  // A variant carries its own signature before the value: 1, 'b' and nul, then one byte of
  // padding, so the number sits at offset 4.
  auto type = r.signature();
  if (!type || *type != "b")
    return std::nullopt;
  // A boolean is a 32-bit 0 or 1 in the sender's byte order: either order reads non-zero alike.
  auto value = r.u32();
  if (!value)
    return std::nullopt;
  return *value != 0;
}

std::optional<std::vector<std::string>> string_arguments(const Message& message) {
  if (message.signature.empty() || message.signature.find_first_not_of('s') != std::string::npos)
    return std::nullopt;
  Reader r(message.body, message.little_endian);
  std::vector<std::string> arguments;
  for (std::size_t i = 0; i < message.signature.size(); ++i) {
    auto argument = r.string();
    if (!argument)
      return std::nullopt;
    arguments.push_back(std::move(*argument));
  }
  return arguments;
}

std::optional<std::vector<BooleanProperty>> changed_booleans(const Message& signal) {
  if (signal.type != Message::Type::signal || signal.signature != "sa{sv}as")
    return std::nullopt;
  Reader r(signal.body, signal.little_endian);
  auto interface = r.string();
  auto length = r.u32();
  // The array's length does not count the padding before its first entry, so `end` may be worked
  // out only after this skip. If the length ends at offset 44 and says 32, the entries run from 48
  // to 80.
  if (!interface || !length || !r.skip_to(8))
    return std::nullopt;
  const std::size_t end = r.offset() + *length;
  std::vector<BooleanProperty> changed;
  while (r.offset() < end) {
    if (!r.skip_to(8))
      return std::nullopt;
    auto name = r.string();
    auto type = r.signature();
    if (!name || !type)
      return std::nullopt;
    // Stepping over a value takes knowledge of its type's layout, so reading stops here; the
    // booleans gathered so far are still returned.
    if (*type != "b")
      break;  // values of other types are not read, nor anything after them
    auto value = r.u32();
    if (!value)
      return std::nullopt;
    changed.push_back({*name, *value != 0});
  }
  return changed;
}

}  // namespace platform::a11y::dbus
