// A flood of messages at a process that is not reading: the sender is never held up, the
// receiver's memory stays bounded, and what was accepted arrives, in order, once it reads again.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>

#include <algorithm>

#include "probe/process_fixture.h"
#include "user/message_port.h"

namespace {

using platform::RemoteMessage;

// Forks a receiver that opens a port and then blocks on a pipe while the parent posts 100,000
// numbered messages to it. Three pipes fix the order of events: ready carries 'R' once the port is
// open and 'D' once the queue is drained, go releases the drain, and result returns the Outcome.
// The parent keeps the numbers whose post returned 1 and compares them with what the child
// received.
long resident_kilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) {
      // Skips the six characters of "VmRSS:"; stol passes over the blanks and stops at the unit,
      // so "VmRSS:   5120 kB" gives 5120.
      return std::stol(line.substr(6));
    }
  }
  return -1;
}

// Crosses the result pipe as raw bytes, so it must stay trivially copyable: a string or vector
// member would arrive as a dangling pointer.
struct Outcome {
  long resident_before = 0;
  long resident_after = 0;
  std::size_t received = 0;
  LPARAM received_lparams[1024] = {};
  std::size_t received_after_drain = 0;
};

// The receiving process: listens, waits for `go` without reading, then drains everything, then
// takes one more message.
[[noreturn]] void receive_after_flood(int ready, int go, int result) {
  auto port = platform::MessagePort::open();
  Outcome outcome;
  outcome.resident_before = resident_kilobytes();
  char signal = 0;
  if (!port || write(ready, "R", 1) != 1 || read(go, &signal, 1) != 1) {
    _exit(1);
  }
  for (;;) {
    std::vector<RemoteMessage> batch = port->receive(256);
    // An empty batch can stand for the end of the flood because the parent posts nothing more
    // until it has read 'D'.
    if (batch.empty()) {
      break;
    }
    for (const RemoteMessage& message : batch) {
      // Messages beyond the 1024 slots are still counted, but their order goes unchecked.
      if (outcome.received < std::size(outcome.received_lparams)) {
        outcome.received_lparams[outcome.received] = message.lParam;
      }
      ++outcome.received;
    }
  }
  outcome.resident_after = resident_kilobytes();
  if (write(ready, "D", 1) != 1) {
    _exit(1);
  }
  pollfd wait{port->fd(), POLLIN, 0};
  if (poll(&wait, 1, 30'000) == 1) {
    outcome.received_after_drain = port->receive().size();
  }
  _exit(write(result, &outcome, sizeof outcome) == static_cast<ssize_t>(sizeof outcome) ? 0 : 1);
}

TEST(MessageFloodTest, AFloodAtAReceiverThatIsNotReadingStaysBounded) {
  process_test::TempDir runtime;
  process_test::ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.path());
  int ready[2];
  int go[2];
  int result[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(result), 0);
  pid_t receiver = fork();
  ASSERT_GE(receiver, 0);
  if (receiver == 0) {
    receive_after_flood(ready[1], go[0], result[1]);
  }
  // With the parent's copies of the child's ends closed, a receiver that dies early makes the
  // reads below return 0 instead of blocking forever.
  close(ready[1]);
  close(go[0]);
  close(result[1]);
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'R');

  constexpr int kMessages = 100'000;
  std::vector<LPARAM> accepted;
  for (int i = 0; i < kMessages; ++i) {
    if (platform::post_to_process(receiver, {0xFFFF, 0xC000, 1, i}) == 1) {
      accepted.push_back(i);
    }
  }
  ASSERT_EQ(write(go[1], "G", 1), 1);
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'D');
  EXPECT_EQ(platform::post_to_process(receiver, {0xFFFF, 0xC000, 2, 0}), 1);

  Outcome outcome;
  std::size_t got = 0;
  // A pipe may hand over the struct in pieces; a read of 0 means the child ended before sending
  // all of it.
  while (got < sizeof outcome) {
    ssize_t n = read(result[0], reinterpret_cast<char*>(&outcome) + got, sizeof outcome - got);
    ASSERT_GT(n, 0);
    got += static_cast<std::size_t>(n);
  }
  int status = 0;
  ASSERT_EQ(waitpid(receiver, &status, 0), receiver);
  for (int fd : {ready[0], go[1], result[0]}) {
    close(fd);
  }

  // The kernel queues at most one more than net.unix.max_dgram_qlen datagrams for a receiver.
  const std::size_t queue =
      std::stoul(process_test::read_file("/proc/sys/net/unix/max_dgram_qlen"));
  EXPECT_GT(accepted.size(), 0u);
  EXPECT_LE(accepted.size(), queue + 1);
  ASSERT_EQ(outcome.received, accepted.size());
  for (std::size_t i = 0; i < std::min(accepted.size(), std::size(outcome.received_lparams)); ++i) {
    EXPECT_EQ(outcome.received_lparams[i], accepted[i]);
  }
  EXPECT_LT(outcome.resident_after - outcome.resident_before, 1024) << "kilobytes";
  EXPECT_EQ(outcome.received_after_drain, 1u);
}

}  // namespace
