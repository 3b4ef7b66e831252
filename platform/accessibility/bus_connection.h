// A connection to the session bus made by hand: a Unix socket, the EXTERNAL authentication and
// whole D-Bus messages in and out, with no D-Bus library. Reads and writes wait at most until the
// deadline given at the start; read_available() does not wait at all.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "accessibility/dbus_wire.h"
#include "base/unique_fd.h"

namespace platform::a11y {

class BusConnection {
 public:
  using Clock = std::chrono::steady_clock;

  // Connects to the first reachable socket the address names and authenticates; nothing when
  // none answers by the deadline.
  static std::unique_ptr<BusConnection> open(std::string_view address, Clock::time_point deadline);

  int fd() const { return fd_.get(); }
  // Later waits (read_message, send) end at `deadline`.
  void set_deadline(Clock::time_point deadline) { deadline_ = deadline; }
  bool send(std::string_view bytes);
  // The next message, waiting until the deadline; nothing on a timeout, an error or a hang-up.
  // The deadline holds however much the bus sends meanwhile.
  std::optional<dbus::Message> read_message();
  // Takes what has arrived without waiting, at most kLargestRead bytes (the rest stays readable,
  // so that a flood cannot keep the loop from its input); false when the bus has hung up.
  bool read_available();
  static constexpr std::size_t kLargestRead = std::size_t{256} * 1024;
  // The next whole message already read, if any; `malformed` is set for bytes that are none.
  std::optional<dbus::Message> next_buffered(bool* malformed);
  // After a hang-up: the descriptor's number stays (a loop may watch it) but never reads again.
  void go_quiet();

 private:
  BusConnection(UniqueFd fd, Clock::time_point deadline);
  bool authenticate();
  std::optional<std::string> read_line();
  bool wait_for(short events);
  bool fill();
  std::string_view unread() const { return std::string_view(buffer_).substr(read_); }
  void drop_read();

  UniqueFd fd_;
  UniqueFd quiet_writer_;  // holds open the pipe that go_quiet() puts in the socket's place
  Clock::time_point deadline_;
  std::string buffer_;
  std::size_t read_ = 0;  // the start of what is not yet taken from buffer_
};

}  // namespace platform::a11y
