// DBUS_SESSION_BUS_ADDRESS as the desktop sets it: the Unix sockets it names, in order.
#include "accessibility/session_bus_address.h"

#include <gtest/gtest.h>

namespace platform::a11y {
namespace {

// Checks how parse_bus_address turns a D-Bus address list into sockets to try: entries are
// separated by semicolons, their keys by commas, and percent escapes in values are decoded. A row
// pairs an address with the sockets expected from it; an empty list means that nothing in it was
// usable.
struct AddressCase {
  const char* address;
  std::vector<SocketAddress> sockets;
};

class BusAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(BusAddress, NamesTheUnixSocketsInOrder) {
  const AddressCase& c = GetParam();
  const std::vector<SocketAddress> sockets = parse_bus_address(c.address);
  // The sizes have to match before the loop, which indexes both lists with one counter.
  ASSERT_EQ(sockets.size(), c.sockets.size()) << c.address;
  for (std::size_t i = 0; i < sockets.size(); ++i) {
    EXPECT_EQ(sockets[i].path, c.sockets[i].path) << c.address;
    EXPECT_EQ(sockets[i].abstract, c.sockets[i].abstract) << c.address;
  }
}

// Splitting comes before decoding, so "%2c" yields a comma inside the path instead of ending it. A
// malformed or cut escape drops the entry rather than giving a partial path, and a tcp entry is
// passed over while the Unix one after it still counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, BusAddress,
    ::testing::Values(AddressCase{"unix:path=/run/user/1000/bus", {{"/run/user/1000/bus", false}}},
                      AddressCase{"unix:abstract=/tmp/dbus-Ab12,guid=0123abcd",
                                  {{"/tmp/dbus-Ab12", true}}},
                      AddressCase{"unix:guid=0123,path=/tmp/x", {{"/tmp/x", false}}},
                      AddressCase{"unix:path=/tmp/with%20blank%2c", {{"/tmp/with blank,", false}}},
                      AddressCase{"tcp:host=localhost,port=1;unix:path=/b", {{"/b", false}}},
                      AddressCase{"unix:path=/a;unix:abstract=b", {{"/a", false}, {"b", true}}},
                      AddressCase{"unix:path=/bad%zz", {}}, AddressCase{"unix:path=", {}},
                      AddressCase{"unix:path=/cut%2", {}}, AddressCase{"unix:tmpdir=/tmp", {}},
                      AddressCase{"", {}}, AddressCase{"garbage", {}}));

}  // namespace
}  // namespace platform::a11y
