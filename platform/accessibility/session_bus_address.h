// Where the session bus listens, from DBUS_SESSION_BUS_ADDRESS: the Unix-socket addresses in it,
// in the order given (a client tries each until one answers). Other transports are left out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::a11y {

struct SocketAddress {
  std::string path;  // a file name, or the name in the abstract namespace
  bool abstract = false;
};

std::vector<SocketAddress> parse_bus_address(std::string_view address);

}  // namespace platform::a11y
