// The hand-made D-Bus messages of the accessibility-status question: the bytes of a call, and
// replies read back in either byte order, whole, cut short or malformed.
#include "accessibility/dbus_wire.h"

#include <gtest/gtest.h>

#include "unit/dbus_replies.h"

namespace platform::a11y::dbus {
namespace {

using namespace std::string_literals;
using test_dbus::boolean_variant;
using test_dbus::reply;

MethodCall status_get() {
  MethodCall get;
  get.destination = "org.a11y.Bus";
  get.path = "/org/a11y/bus";
  get.interface = "org.freedesktop.DBus.Properties";
  get.member = "Get";
  get.arguments = {"org.a11y.Status", "IsEnabled"};
  get.serial = 2;
  return get;
}

TEST(DbusWire, AStatusQuestionIsACallThatStartsNoService) {
  const std::string bytes = encode(status_get());
  // Little-endian method call, flag NO_AUTO_START, version 1, a 34-byte body, serial 2.
  EXPECT_EQ(bytes.substr(0, 12), "l\x01\x02\x01\x22\x00\x00\x00\x02\x00\x00\x00"s);
  ASSERT_EQ(bytes.size() % 8, 2u);  // header to an 8-byte boundary, then the 34-byte body
  EXPECT_EQ(bytes.substr(bytes.size() - 34),
            "\x0f\x00\x00\x00org.a11y.Status\x00\x09\x00\x00\x00IsEnabled\x00"s);
  EXPECT_NE(bytes.find("\x06\x01s\x00\x0c\x00\x00\x00org.a11y.Bus\x00"s), std::string::npos);
  EXPECT_NE(bytes.find("\x08\x01g\x00\x02ss\x00"s), std::string::npos);
}

TEST(DbusWire, OurOwnCallReadsBackWhole) {
  const std::string bytes = encode(status_get());
  ASSERT_EQ(message_length(bytes), bytes.size());
  auto message = decode(bytes);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->type, Message::Type::method_call);
  EXPECT_EQ(message->signature, "ss");
}

TEST(DbusWire, ABooleanReplyReadsInEitherByteOrder) {
  for (char order : {'l', 'B'}) {
    for (bool value : {true, false}) {
      auto message = decode(reply(order, 2, boolean_variant(order, value)));
      ASSERT_TRUE(message) << order;
      EXPECT_EQ(message->reply_serial, 2u);
      EXPECT_EQ(variant_boolean(*message), value) << order;
    }
  }
}

TEST(DbusWire, AnErrorOrAnotherTypeIsNoBoolean) {
  auto error = decode(reply('l', 2, "", 3, ""));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->type, Message::Type::error);
  EXPECT_FALSE(variant_boolean(*error));
  auto text = decode(reply('l', 2, "\x01s\x00\x00\x02\x00\x00\x00on\x00"s));
  ASSERT_TRUE(text);
  EXPECT_FALSE(variant_boolean(*text));
}

TEST(DbusWire, AMessageCutShortWaitsForTheRest) {
  const std::string whole = reply('l', 2, boolean_variant('l', true));
  for (std::size_t cut : {0u, 1u, 15u, 16u, 39u}) {
    EXPECT_EQ(message_length(whole.substr(0, cut)), 0u) << cut;
  }
  EXPECT_EQ(message_length(whole + "next"), whole.size());
}

TEST(DbusWire, BytesThatCannotBeAMessageAreRefused) {
  EXPECT_FALSE(message_length("X\x02\x01\x01" + std::string(12, '\0')));
  std::string huge = reply('l', 2, boolean_variant('l', true));
  huge[7] = 0x40;  // a body of a gigabyte
  EXPECT_FALSE(message_length(huge));
  std::string bad_field = reply('l', 2, boolean_variant('l', true));
  bad_field[18] = 'x';  // the first field's type is no basic type we read
  EXPECT_FALSE(decode(bad_field));
}

}  // namespace
}  // namespace platform::a11y::dbus
