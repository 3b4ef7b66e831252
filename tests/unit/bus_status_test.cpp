// The accessibility-status question asked of a stand-in session bus: a socket of the test's own
// that authenticates like the bus daemon and answers the two property reads as it is told.
#include "accessibility/bus_status.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "accessibility/dbus_wire.h"
#include "kernel/unique_fd.h"
#include "unit/dbus_replies.h"

namespace platform::a11y {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

enum class BusKind {
  enabled,           // IsEnabled true, ScreenReaderEnabled false
  screen_reader,     // IsEnabled false, ScreenReaderEnabled true
  disabled,          // both false
  no_accessibility,  // org.a11y.Bus is not running: error replies
  silent,            // authenticates, then never answers
  rejecting,         // refuses the authentication
};

class FakeBus {
 public:
  explicit FakeBus(BusKind kind) : kind_(kind) {
    char pattern[] = "/tmp/fake-bus-XXXXXX";
    folder_ = ::mkdtemp(pattern);
    path_ = folder_ / "bus";
    listener_ = UniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un name{};
    name.sun_family = AF_UNIX;
    std::strncpy(name.sun_path, path_.c_str(), sizeof name.sun_path - 1);
    EXPECT_EQ(::bind(listener_.get(), reinterpret_cast<sockaddr*>(&name), sizeof name), 0);
    EXPECT_EQ(::listen(listener_.get(), 1), 0);
    server_ = std::thread([this] { serve(); });
  }
  ~FakeBus() {
    ::shutdown(listener_.get(), SHUT_RDWR);
    if (server_.joinable())
      server_.join();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  std::string address() const { return "unix:path=" + path_.string() + ",guid=00"; }
  std::string received() const { return received_; }

 private:
  void serve() {
    UniqueFd peer(::accept(listener_.get(), nullptr, nullptr));
    if (!peer)
      return;
    if (!read_until(peer.get(), "\r\n"))
      return;
    if (kind_ == BusKind::rejecting) {
      write_all(peer.get(), "REJECTED EXTERNAL\r\n");
      return;
    }
    write_all(peer.get(), "OK 0123456789abcdef\r\n");
    if (!read_until(peer.get(), "BEGIN\r\n"))
      return;
    for (int answered = 0; answered < 3;) {
      auto length = dbus::message_length(received_.substr(begin_));
      if (!length)
        return;
      if (*length == 0) {
        if (!read_more(peer.get()))
          return;
        continue;
      }
      begin_ += *length;
      ++answered;
      if (kind_ != BusKind::silent)
        write_all(peer.get(), answer(answered));
    }
    read_more(peer.get());  // until the client hangs up
  }

  // Serial 1 is Hello, 2 IsEnabled, 3 ScreenReaderEnabled; a signal comes between, as from the
  // real daemon.
  std::string answer(int serial) {
    using test_dbus::boolean_variant;
    using test_dbus::reply;
    if (serial == 1)
      return reply('l', 1, "\x04\x00\x00\x00:1.9\x00"s, 2, "s") + reply('l', 0, "", 4, "");
    if (kind_ == BusKind::no_accessibility)
      return reply('l', serial, "", 3, "");
    const bool on = serial == 2 ? kind_ == BusKind::enabled : kind_ == BusKind::screen_reader;
    return reply('l', serial, boolean_variant('l', on));
  }

  bool read_more(int fd) {
    char chunk[512];
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got <= 0)
      return false;
    received_.append(chunk, static_cast<std::size_t>(got));
    return true;
  }
  bool read_until(int fd, const std::string& end) {
    while (received_.find(end, begin_) == std::string::npos) {
      if (!read_more(fd))
        return false;
    }
    begin_ = received_.find(end, begin_) + end.size();
    return true;
  }
  static void write_all(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0)
        return;
      sent += static_cast<std::size_t>(n);
    }
  }

  BusKind kind_;
  fs::path folder_;
  fs::path path_;
  UniqueFd listener_;
  std::thread server_;
  std::string received_;  // written by the server thread, read after it has ended
  std::size_t begin_ = 0;
};

TEST(AccessibilityStatus, ReadsBothSwitches) {
  struct Case {
    BusKind kind;
    bool is_enabled;
    bool screen_reader;
  };
  for (const Case& c :
       {Case{BusKind::enabled, true, false}, Case{BusKind::screen_reader, false, true},
        Case{BusKind::disabled, false, false}}) {
    FakeBus bus(c.kind);
    auto status = query_accessibility_status(bus.address(), 5000);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->is_enabled, c.is_enabled);
    EXPECT_EQ(status->screen_reader_enabled, c.screen_reader);
    EXPECT_EQ(status->wanted(), c.is_enabled || c.screen_reader);
  }
}

TEST(AccessibilityStatus, NoAnswerWhenNoAccessibilityBusRuns) {
  FakeBus bus(BusKind::no_accessibility);
  EXPECT_FALSE(query_accessibility_status(bus.address(), 5000));
}

TEST(AccessibilityStatus, AuthenticatesAsTheUserItRunsAs) {
  std::string received;
  {
    FakeBus bus(BusKind::disabled);
    query_accessibility_status(bus.address(), 5000);
    received = bus.received();
  }
  std::string uid_hex;
  for (char c : std::to_string(::getuid()))
    uid_hex += "3" + std::string(1, c);
  EXPECT_EQ(received.rfind("\0AUTH EXTERNAL "s + uid_hex + "\r\nBEGIN\r\n", 0), 0u) << received;
}

TEST(AccessibilityStatus, GivesUpOnABusThatRefusesOrDoesNotAnswer) {
  FakeBus rejecting(BusKind::rejecting);
  EXPECT_FALSE(query_accessibility_status(rejecting.address(), 5000));
  FakeBus silent(BusKind::silent);
  EXPECT_FALSE(query_accessibility_status(silent.address(), 200));
}

TEST(AccessibilityStatus, NoAnswerWithoutAReachableBus) {
  EXPECT_FALSE(query_accessibility_status("", 200));
  EXPECT_FALSE(query_accessibility_status("unix:path=/nonexistent/bus", 200));
  EXPECT_FALSE(query_accessibility_status("tcp:host=127.0.0.1,port=1", 200));
}

}  // namespace
}  // namespace platform::a11y
