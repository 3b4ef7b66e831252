/*
 * Opens a non-blocking Unix socket to a message bus, authenticates on it and passes D-Bus messages
 * through one buffer. Authentication must finish before messages flow. Received bytes are appended
 * to buffer_, and read_ marks how far read_line() and next_buffered() have consumed it. Blocking
 * calls wait in wait_for() under deadline_; read_available() skips that wait, so an event loop can
 * call it.
 */
#include "accessibility/bus_connection.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "accessibility/session_bus_address.h"

namespace platform::a11y {

namespace {

UniqueFd connect_to(const SocketAddress& address) {
  sockaddr_un name{};
  name.sun_family = AF_UNIX;
  const std::size_t offset = address.abstract ? 1 : 0;  // an abstract name starts with a nul
  // With the 108-byte sun_path of Linux, a path of 107 bytes still fits with its closing nul, and
  // one of 108 is refused.
  if (address.path.size() + offset >= sizeof name.sun_path)
    return UniqueFd();
  std::memcpy(name.sun_path + offset, address.path.data(), address.path.size());
  // Every byte within the length belongs to an abstract name, so no closing nul is counted:
  // abstract "foo" gives 2 + 1 + 3 = 6, the path "/tmp/x" gives 2 + 6 + 1 = 9.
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
  // The unsigned type keeps bytes above 0x7f from being sign-extended; the user id "1000" becomes
  // "31303030".
  for (unsigned char c : text) {
    std::snprintf(digits, sizeof digits, "%02x", c);
    hex += digits;
  }
  return hex;
}

}  // namespace

std::unique_ptr<BusConnection> BusConnection::open(std::string_view address,
                                                   Clock::time_point deadline) {
  for (const SocketAddress& socket : parse_bus_address(address)) {
    UniqueFd fd = connect_to(socket);
    if (!fd)
      continue;
    std::unique_ptr<BusConnection> bus(new BusConnection(std::move(fd), deadline));
    // The first socket that connects decides the result: a failed authentication ends the search.
    return bus->authenticate() ? std::move(bus) : nullptr;
  }
  return nullptr;
}

BusConnection::BusConnection(UniqueFd fd, Clock::time_point deadline)
    : fd_(std::move(fd)), deadline_(deadline) {}

// The EXTERNAL mechanism: the bus knows us by the socket's credentials.
bool BusConnection::authenticate() {
  // The protocol wants one nul byte ahead of the first command.
  const std::string request =
      std::string(1, '\0') + "AUTH EXTERNAL " + hex_of(std::to_string(::getuid())) + "\r\n";
  if (!send(request))
    return false;
  auto answer = read_line();
  return answer && answer->rfind("OK ", 0) == 0 && send("BEGIN\r\n");
}

bool BusConnection::send(std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a vanished peer into an error here instead of a SIGPIPE.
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
std::optional<std::string> BusConnection::read_line() {
  for (;;) {
    const std::size_t end = unread().find("\r\n");
    if (end != std::string_view::npos) {
      std::string line(unread().substr(0, end));
      read_ += end + 2;
      return line;
    }
    // Bounds the buffer when the peer never ends its line.
    if (unread().size() > 4096 || !fill())
      return std::nullopt;
  }
}

std::optional<dbus::Message> BusConnection::read_message() {
  for (;;) {
    bool malformed = false;
    if (auto message = next_buffered(&malformed))
      return message;
    // fill() looks at the deadline only when the socket is empty, so a steady stream needs this
    // test as well.
    if (malformed || Clock::now() >= deadline_ || !fill())
      return std::nullopt;
  }
}

std::optional<dbus::Message> BusConnection::next_buffered(bool* malformed) {
  // No length means bytes that cannot be a message; zero means that more must arrive first.
  auto length = dbus::message_length(unread());
  *malformed = !length;
  if (!length || *length == 0)
    return std::nullopt;
  auto message = dbus::decode(unread().substr(0, *length));
  read_ += *length;
  *malformed = !message;
  return message;
}

// What has been taken leaves the buffer in one move, before more is read.
void BusConnection::drop_read() {
  buffer_.erase(0, read_);
  read_ = 0;
}

bool BusConnection::read_available() {
  drop_read();
  char chunk[4096];
  for (std::size_t taken = 0; taken < kLargestRead;) {
    const ssize_t got = ::recv(fd_.get(), chunk, sizeof chunk, 0);
    if (got > 0) {
      buffer_.append(chunk, static_cast<std::size_t>(got));
      taken += static_cast<std::size_t>(got);
    } else if (got == 0) {
      return false;
    } else if (errno != EINTR) {
      return errno == EAGAIN || errno == EWOULDBLOCK;
    }
  }
  return true;
}

void BusConnection::go_quiet() {
  int ends[2];
  if (quiet_writer_ || ::pipe2(ends, O_CLOEXEC) != 0)
    return;
  UniqueFd reader(ends[0]);
  quiet_writer_.reset(ends[1]);
  // The read end takes over the socket's number. With the write end open and unused, it has no
  // data and reports no end of file, so a poll on it stays silent.
  if (::dup2(reader.get(), fd_.get()) < 0)
    quiet_writer_.reset();
  buffer_.clear();
  read_ = 0;
}

bool BusConnection::wait_for(short events) {
  for (;;) {
    // Recomputed on each turn, so that interrupted polls do not extend the wait; less than one
    // whole millisecond counts as expired.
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

bool BusConnection::fill() {
  drop_read();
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

}  // namespace platform::a11y
