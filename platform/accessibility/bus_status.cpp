#include "accessibility/bus_status.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "accessibility/dbus_wire.h"
#include "accessibility/session_bus_address.h"
#include "kernel/unique_fd.h"

namespace platform::a11y {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kHelloSerial = 1;
constexpr std::uint32_t kIsEnabledSerial = 2;
constexpr std::uint32_t kScreenReaderSerial = 3;

class BusConnection {
 public:
  BusConnection(UniqueFd fd, Clock::time_point deadline)
      : fd_(std::move(fd)), deadline_(deadline) {}

  bool send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t sent = ::send(fd_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(sent));
      } else if (sent < 0 && errno != EINTR && !(errno == EAGAIN && wait_for(POLLOUT))) {
        return false;
      }
    }
    return true;
  }

  // One line of the authentication exchange, without its CR LF.
  std::optional<std::string> read_line() {
    for (;;) {
      const std::size_t end = buffer_.find("\r\n");
      if (end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 2);
        return line;
      }
      if (buffer_.size() > 4096 || !fill())
        return std::nullopt;
    }
  }

  std::optional<dbus::Message> read_message() {
    for (;;) {
      auto length = dbus::message_length(buffer_);
      if (!length)
        return std::nullopt;
      if (*length > 0) {
        auto message = dbus::decode(std::string_view(buffer_).substr(0, *length));
        buffer_.erase(0, *length);
        return message;
      }
      if (!fill())
        return std::nullopt;
    }
  }

 private:
  bool wait_for(short events) {
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
      if (left.count() <= 0)
        return false;
      pollfd p{fd_.get(), events, 0};
      const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
      if (ready > 0)
        return true;
      if (ready == 0 || errno != EINTR)
        return false;
    }
  }

  bool fill() {
    char chunk[4096];
    for (;;) {
      const ssize_t got = ::recv(fd_.get(), chunk, sizeof chunk, 0);
      if (got > 0) {
        buffer_.append(chunk, static_cast<std::size_t>(got));
        return true;
      }
      if (got == 0 || (errno != EINTR && errno != EAGAIN) || (errno == EAGAIN && !wait_for(POLLIN)))
        return false;
    }
  }

  UniqueFd fd_;
  Clock::time_point deadline_;
  std::string buffer_;
};

UniqueFd connect_to(const SocketAddress& address) {
  sockaddr_un name{};
  name.sun_family = AF_UNIX;
  const std::size_t offset = address.abstract ? 1 : 0;  // an abstract name starts with a nul
  if (address.path.size() + offset >= sizeof name.sun_path)
    return UniqueFd();
  std::memcpy(name.sun_path + offset, address.path.data(), address.path.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                             address.path.size() + (address.abstract ? 0 : 1));
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!fd)
    return UniqueFd();
  int result;
  do {
    result = ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&name), length);
  } while (result < 0 && errno == EINTR);
  return result == 0 ? std::move(fd) : UniqueFd();
}

std::string hex_of(const std::string& text) {
  std::string hex;
  char digits[3];
  for (unsigned char c : text) {
    std::snprintf(digits, sizeof digits, "%02x", c);
    hex += digits;
  }
  return hex;
}

// The EXTERNAL mechanism: the bus knows us by the socket's credentials.
bool authenticate(BusConnection& bus) {
  const std::string request =
      std::string(1, '\0') + "AUTH EXTERNAL " + hex_of(std::to_string(::getuid())) + "\r\n";
  if (!bus.send(request))
    return false;
  auto answer = bus.read_line();
  return answer && answer->rfind("OK ", 0) == 0 && bus.send("BEGIN\r\n");
}

std::string status_request(const char* property, std::uint32_t serial) {
  dbus::MethodCall get;
  get.destination = "org.a11y.Bus";
  get.path = "/org/a11y/bus";
  get.interface = "org.freedesktop.DBus.Properties";
  get.member = "Get";
  get.arguments = {"org.a11y.Status", property};
  get.serial = serial;
  return dbus::encode(get);
}

std::string hello() {
  dbus::MethodCall call;
  call.destination = "org.freedesktop.DBus";
  call.path = "/org/freedesktop/DBus";
  call.interface = "org.freedesktop.DBus";
  call.member = "Hello";
  call.serial = kHelloSerial;
  return dbus::encode(call);
}

std::optional<AccessibilityStatus> ask(BusConnection& bus) {
  if (!authenticate(bus) || !bus.send(hello() + status_request("IsEnabled", kIsEnabledSerial) +
                                      status_request("ScreenReaderEnabled", kScreenReaderSerial)))
    return std::nullopt;
  std::optional<bool> is_enabled;
  std::optional<bool> screen_reader;
  while (!is_enabled || !screen_reader) {
    auto message = bus.read_message();
    if (!message)
      return std::nullopt;
    if (message->reply_serial != kIsEnabledSerial && message->reply_serial != kScreenReaderSerial)
      continue;  // the Hello reply, the NameAcquired signal
    auto value = dbus::variant_boolean(*message);
    if (!value)
      return std::nullopt;  // an error: no accessibility bus is running
    (message->reply_serial == kIsEnabledSerial ? is_enabled : screen_reader) = *value;
  }
  return AccessibilityStatus{*is_enabled, *screen_reader};
}

}  // namespace

std::optional<AccessibilityStatus> query_accessibility_status(std::string_view bus_address,
                                                              int timeout_ms) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (const SocketAddress& address : parse_bus_address(bus_address)) {
    UniqueFd fd = connect_to(address);
    if (!fd)
      continue;
    BusConnection bus(std::move(fd), deadline);
    return ask(bus);
  }
  return std::nullopt;
}

}  // namespace platform::a11y
