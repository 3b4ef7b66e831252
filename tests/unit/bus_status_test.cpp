// The accessibility-status question asked of a stand-in session bus: a socket of the test's own
// that authenticates like the bus daemon and answers the two property reads as it is told.
#include "accessibility/bus_status.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <fcntl.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "accessibility/dbus_wire.h"
#include "base/unique_fd.h"
#include "unit/dbus_replies.h"

namespace platform::a11y {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Who owns org.a11y.Bus on the stand-in bus, as GetNameOwner tells.
const std::string kOwner = ":1.1";

// A body of one string.
std::string string_body(const std::string& text) {
  std::string length(4, '\0');
  for (int i = 0; i < 4; ++i)
    length[i] = static_cast<char>(text.size() >> (8 * i));
  return length + text + '\0';
}

// A signal as the bus sends it: `member` of `interface` on `path` from `sender`, with
// `signature` and `body`.
std::string signal_message(const std::string& sender, const std::string& path,
                           const std::string& interface, const std::string& member,
                           const std::string& signature, const std::string& body) {
  auto u32 = [](std::size_t v) {
    std::string b(4, '\0');
    for (int i = 0; i < 4; ++i)
      b[i] = static_cast<char>(v >> (8 * i));
    return b;
  };
  std::string fields;
  auto field = [&](char code, char type, const std::string& value) {
    fields.resize((fields.size() + 7) / 8 * 8, '\0');
    fields += std::string{code, 1, type, 0};
    if (type == 'g')
      fields += static_cast<char>(value.size()) + value + '\0';
    else
      fields += u32(value.size()) + value + '\0';
  };
  field(1, 'o', path);
  field(2, 's', interface);
  field(3, 's', member);
  field(7, 's', sender);
  field(8, 'g', signature);
  std::string message = "l\x04\x01\x01"s + u32(body.size()) + u32(99) + u32(fields.size()) + fields;
  message.resize((message.size() + 7) / 8 * 8, '\0');
  return message + body;
}

enum class BusKind {
  enabled,           // IsEnabled true, ScreenReaderEnabled false
  screen_reader,     // IsEnabled false, ScreenReaderEnabled true
  disabled,          // both false
  no_accessibility,  // org.a11y.Bus is not running: error replies
  silent,            // authenticates, then never answers
  chatty,            // authenticates, then never answers but sends signal after signal
  rejecting,         // refuses the authentication
};

// The stand-in bus: answers each call as the daemon and the accessibility bus would for its
// kind, which a test may change, and sends what a test gives it.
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
    int ends[2];
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    wake_reader_.reset(ends[0]);
    wake_writer_.reset(ends[1]);
    server_ = std::thread([this] { serve(); });
  }
  ~FakeBus() {
    stop_ = true;
    ::shutdown(listener_.get(), SHUT_RDWR);
    poke();
    if (server_.joinable())
      server_.join();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  std::string address() const { return "unix:path=" + path_.string() + ",guid=00"; }
  std::string received() {
    std::lock_guard lock(mutex_);
    return received_;
  }
  // From now on, Get answers as for `kind`.
  void become(BusKind kind) { kind_ = kind; }
  // From now on, org.a11y.Bus answers GetAddress with `address`, or not at all when empty.
  void tell_address(std::string address) {
    std::lock_guard lock(mutex_);
    address_ = std::move(address);
  }
  // Sends `bytes` to the client; true once they are written.
  bool send(const std::string& bytes) {
    {
      std::lock_guard lock(mutex_);
      outgoing_ += bytes;
    }
    poke();
    for (int i = 0; i < 500; ++i) {
      {
        std::lock_guard lock(mutex_);
        if (outgoing_.empty())
          return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // Hangs up on the client.
  void hang_up() {
    hang_up_ = true;
    poke();
  }

 private:
  void poke() { [[maybe_unused]] auto n = ::write(wake_writer_.get(), "x", 1); }

  void serve() {
    pollfd first{listener_.get(), POLLIN, 0};
    if (::poll(&first, 1, -1) <= 0 || stop_)
      return;
    UniqueFd peer(::accept(listener_.get(), nullptr, nullptr));
    if (!peer || !read_until(peer.get(), "\r\n"))
      return;
    if (kind_ == BusKind::rejecting) {
      write_all(peer.get(), "REJECTED EXTERNAL\r\n");
      return;
    }
    write_all(peer.get(), "OK 0123456789abcdef\r\n");
    if (!read_until(peer.get(), "BEGIN\r\n"))
      return;
    while (!stop_ && !hang_up_) {
      if (!answer_calls(peer.get()))
        return;
      if (kind_ == BusKind::chatty) {
        write_all(peer.get(), chatter_);
        continue;
      }
      pollfd set[2] = {{peer.get(), POLLIN, 0}, {wake_reader_.get(), POLLIN, 0}};
      if (::poll(set, 2, -1) < 0)
        return;
      if (set[1].revents) {
        char drain[64];
        [[maybe_unused]] auto n = ::read(wake_reader_.get(), drain, sizeof drain);
        std::string bytes;
        {
          std::lock_guard lock(mutex_);
          bytes.swap(outgoing_);
        }
        write_all(peer.get(), bytes);
      }
      if (set[0].revents && !read_more(peer.get()))
        return;
    }
  }

  // Answers every whole call received so far; false when the bytes are no D-Bus message.
  bool answer_calls(int fd) {
    for (;;) {
      std::string pending;
      {
        std::lock_guard lock(mutex_);
        pending = received_.substr(begin_);
      }
      // There are three outcomes: no value for bytes that cannot be a message, zero for a message
      // not yet whole, otherwise its full length.
      auto length = dbus::message_length(pending);
      if (!length)
        return false;
      if (*length == 0)
        return true;
      auto call = dbus::decode(pending.substr(0, *length));
      // Moves on even when the call is not decoded or the bus is silent, so no message is looked
      // at twice. The bytes stay in received_, which is how received() can return the whole
      // conversation.
      begin_ += *length;
      if (call && kind_ != BusKind::silent)
        write_all(fd, answer(*call));
    }
  }

  std::string answer(const dbus::Message& call) {
    using test_dbus::boolean_variant;
    using test_dbus::reply;
    if (call.member == "Hello")
      return reply('l', call.serial, "\x04\x00\x00\x00:1.9\x00"s, 2, "s") +
             reply('l', 0, "", 4, "");  // and a signal, as the daemon sends NameAcquired
    const BusKind kind = kind_;
    if (call.member == "GetNameOwner")
      return kind == BusKind::no_accessibility
                 ? reply('l', call.serial, "", 3, "")
                 : reply('l', call.serial, string_body(kOwner), 2, "s");
    if (call.member == "GetAddress") {
      std::lock_guard lock(mutex_);
      return address_.empty() ? std::string()
                              : reply('l', call.serial, string_body(address_), 2, "s");
    }
    if (call.member != "Get")
      return reply('l', call.serial, "", 2, "");
    if (kind == BusKind::no_accessibility)
      return reply('l', call.serial, "", 3, "");
    const bool asks_is_enabled = call.body.find("IsEnabled") != std::string::npos;
    const bool on = asks_is_enabled ? kind == BusKind::enabled : kind == BusKind::screen_reader;
    return reply('l', call.serial, boolean_variant('l', on));
  }

  bool read_more(int fd) {
    char chunk[512];
    // The read may block, so it is done without the lock; only the append is guarded. End of
    // stream and errors both give false.
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got <= 0)
      return false;
    std::lock_guard lock(mutex_);
    received_.append(chunk, static_cast<std::size_t>(got));
    return true;
  }
  bool read_until(int fd, const std::string& end) {
    for (;;) {
      {
        std::lock_guard lock(mutex_);
        // Searching from begin_ skips what is already consumed, and bytes after the match stay for
        // the next reader, as one read may bring several lines.
        const std::size_t at = received_.find(end, begin_);
        if (at != std::string::npos) {
          begin_ = at + end.size();
          return true;
        }
      }
      if (!read_more(fd))
        return false;
    }
  }
  static void write_all(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      // MSG_NOSIGNAL turns a client that has gone into an error return; otherwise SIGPIPE would
      // end the test program. A short send is continued from where it stopped.
      const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0)
        return;
      sent += static_cast<std::size_t>(n);
    }
  }

  std::atomic<BusKind> kind_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> hang_up_{false};
  fs::path folder_;
  fs::path path_;
  UniqueFd listener_;
  UniqueFd wake_reader_;
  UniqueFd wake_writer_;
  std::mutex mutex_;
  std::string received_;  // guarded by mutex_
  std::string outgoing_;  // guarded by mutex_
  std::string address_;   // guarded by mutex_
  std::string chatter_ =
      signal_message(kOwner, "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Ping", "", "");
  std::size_t begin_ = 0;  // the server thread's own
  std::thread server_;
};

// PropertiesChanged of org.a11y.Status with the boolean `name` = `on`, from `sender`: the
// interface (to offset 20), the dictionary's length, its one entry at 24 (key, variant "b", the
// value on a 4-byte boundary), no invalidated names.
std::string status_changed(const std::string& name, bool on, const std::string& sender = kOwner) {
  std::string entry = string_body(name) +
                      "\x01"
                      "b\x00"s;
  entry.resize((entry.size() + 3) / 4 * 4, '\0');
  entry += std::string{static_cast<char>(on), 0, 0, 0};
  const std::string body = string_body("org.a11y.Status") +
                           string_body(std::string(entry.size() - 1, 'x')).substr(0, 4) + entry +
                           "\x00\x00\x00\x00"s;
  return signal_message(sender, "/org/a11y/bus", "org.freedesktop.DBus.Properties",
                        "PropertiesChanged", "sa{sv}as", body);
}

std::string is_enabled_changed(bool on, const std::string& sender = kOwner) {
  return status_changed("IsEnabled", on, sender);
}

// Reads what the bus sends until `done` holds, for at most 5 s; the turns it took.
template <class Done>
int read_until(AccessibilityStatusWatch& watch, Done done) {
  int turns = 0;
  for (int i = 0; i < 500 && !done(); ++i) {
    pollfd p{watch.fd(), POLLIN, 0};
    if (::poll(&p, 1, 10) > 0) {
      watch.read_changes();
      ++turns;
    }
  }
  return turns;
}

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
  // EXTERNAL sends the user id's decimal digits in hex, and a digit's ASCII code is 3 followed by
  // the digit: 1000 becomes 31303030.
  std::string uid_hex;
  for (char c : std::to_string(::getuid()))
    uid_hex += "3" + std::string(1, c);
  // Searching backwards from position 0 can match only at the start, so this checks a prefix: one
  // zero byte, AUTH, then BEGIN with nothing between.
  EXPECT_EQ(received.rfind("\0AUTH EXTERNAL "s + uid_hex + "\r\nBEGIN\r\n", 0), 0u) << received;
}

TEST(AccessibilityStatus, GivesUpOnABusThatRefusesOrDoesNotAnswer) {
  FakeBus rejecting(BusKind::rejecting);
  EXPECT_FALSE(query_accessibility_status(rejecting.address(), 5000));
  FakeBus silent(BusKind::silent);
  // This wait has to run out in full, hence the short timeout; the 5000 ms elsewhere is only an
  // upper bound.
  EXPECT_FALSE(query_accessibility_status(silent.address(), 200));
}

TEST(AccessibilityStatus, NoAnswerWithoutAReachableBus) {
  EXPECT_FALSE(query_accessibility_status("", 200));
  EXPECT_FALSE(query_accessibility_status("unix:path=/nonexistent/bus", 200));
  EXPECT_FALSE(query_accessibility_status("tcp:host=127.0.0.1,port=1", 200));
}

TEST(AccessibilityStatusWatch, HearsTheSwitchTurnedOnWhileTheProgramRuns) {
  FakeBus bus(BusKind::disabled);
  auto watch = AccessibilityStatusWatch::start(bus.address(), 5000);
  ASSERT_TRUE(watch);
  EXPECT_FALSE(watch->status().wanted());
  // With no signal sent, reading changes must leave the status as it was.
  watch->read_changes();
  EXPECT_FALSE(watch->status().wanted());
  ASSERT_TRUE(bus.send(is_enabled_changed(true)));
  for (int i = 0; i < 500 && !watch->status().wanted(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    watch->read_changes();
  }
  EXPECT_TRUE(watch->status().is_enabled);
}

TEST(AccessibilityStatusWatch, AsksAgainWhenTheAccessibilityBusStarts) {
  FakeBus bus(BusKind::no_accessibility);
  auto watch = AccessibilityStatusWatch::start(bus.address(), 5000);
  ASSERT_TRUE(watch);
  EXPECT_FALSE(watch->accessibility_bus_running());
  bus.become(BusKind::screen_reader);
  const std::string owner_changed =
      "\x0c\x00\x00\x00org.a11y.Bus\x00\x00\x00\x00"
      "\x00\x00\x00\x00\x00\x00\x00\x00"
      "\x04\x00\x00\x00:1.7\x00"s;
  ASSERT_TRUE(
      bus.send(signal_message("org.freedesktop.DBus", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus", "NameOwnerChanged", "sss", owner_changed)));
  for (int i = 0; i < 500 && !watch->status().wanted(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    watch->read_changes();
  }
  EXPECT_TRUE(watch->accessibility_bus_running());
  EXPECT_TRUE(watch->status().screen_reader_enabled);
}

TEST(AccessibilityStatusWatch, ABusThatHangsUpLeavesADescriptorThatStaysQuiet) {
  FakeBus bus(BusKind::disabled);
  auto watch = AccessibilityStatusWatch::start(bus.address(), 5000);
  ASSERT_TRUE(watch);
  bus.hang_up();
  // The descriptor is taken once, before the hang-up is read. It has to stay open and quiet, since
  // poll reports a closed one with POLLNVAL.
  pollfd p{watch->fd(), POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 5000), 1);  // the hang-up itself is heard
  watch->read_changes();
  EXPECT_EQ(::poll(&p, 1, 0), 0);  // and then nothing more, so no loop spins on it
  EXPECT_FALSE(watch->status().wanted());
}

// Any client of the bus may send us a signal: only the owner of org.a11y.Bus tells its status.
TEST(AccessibilityStatusWatch, AStatusSignalFromAnotherSenderIsNotBelieved) {
  FakeBus bus(BusKind::disabled);
  auto watch = AccessibilityStatusWatch::start(bus.address(), 5000);
  ASSERT_TRUE(watch);
  ASSERT_TRUE(
      bus.send(is_enabled_changed(true, ":1.5") + status_changed("ScreenReaderEnabled", true)));
  read_until(*watch, [&] { return watch->status().screen_reader_enabled; });
  ASSERT_TRUE(watch->status().screen_reader_enabled) << "the owner's own signal was not heard";
  EXPECT_FALSE(watch->status().is_enabled) << "another sender's signal was believed";
}

// A bus that keeps talking but never answers holds the question no longer than its limit.
TEST(AccessibilityStatus, TheLimitHoldsWhileTheBusKeepsSending) {
  FakeBus bus(BusKind::chatty);
  auto question = std::async(std::launch::async,
                             [&] { return query_accessibility_status(bus.address(), 300); });
  const bool ended = question.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  bus.become(BusKind::silent);  // so that a question that did not end ends now
  EXPECT_TRUE(ended) << "the question went on past its limit";
  EXPECT_FALSE(question.get());
}

// The ATK module asks org.a11y.Bus for the accessibility bus's address without a limit: the
// module is loaded only once the same question has been answered within one, and that bus takes
// a connection.
TEST(AccessibilityStatusWatch, TheAccessibilityBusAnswersOnlyWhenItsAddressLeadsToABus) {
  FakeBus bus(BusKind::enabled);
  FakeBus accessibility_bus(BusKind::disabled);
  auto watch = AccessibilityStatusWatch::start(bus.address(), 5000);
  ASSERT_TRUE(watch);
  EXPECT_FALSE(watch->accessibility_bus_answers(200)) << "GetAddress was never answered";
  bus.tell_address("unix:path=/nonexistent/bus");
  EXPECT_FALSE(watch->accessibility_bus_answers(500)) << "the address leads nowhere";
  bus.tell_address(accessibility_bus.address());
  EXPECT_TRUE(watch->accessibility_bus_answers(5000));
  EXPECT_TRUE(watch->status().is_enabled);
}

// A burst of signals is taken in turns of bounded size, each message once, so the loop gets back
// to its input between them; the change at its end is heard.
TEST(AccessibilityStatusWatch, ABurstOfSignalsIsTakenInTurnsToItsEnd) {
  FakeBus bus(BusKind::disabled);
  auto watch = AccessibilityStatusWatch::start(bus.address(), 5000);
  ASSERT_TRUE(watch);
  std::string burst;
  for (int i = 0; i < 20000; ++i)
    burst += status_changed("ScreenReaderEnabled", false);
  burst += is_enabled_changed(true);
  std::thread sender([&] { bus.send(burst); });
  const int turns = read_until(*watch, [&] { return watch->status().is_enabled; });
  sender.join();
  EXPECT_TRUE(watch->status().is_enabled);
  EXPECT_GT(turns, 1) << "the whole burst was read in one turn of the loop";
}

}  // namespace
}  // namespace platform::a11y
