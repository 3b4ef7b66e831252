// Messages between processes, seen from the sockets: what a receiver takes and drops, where the
// sockets live, and how stale ones go.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "kernel/atom_table.h"
#include "probe/process_fixture.h"
#include "user/message_port.h"

namespace {

using platform::MessagePort;
using platform::RemoteMessage;
using process_test::ScopedEnv;
using process_test::TempDir;

// True when the descriptor has something to read within thirty seconds. poll returns how many
// descriptors are ready, so a timeout (0) and an error (-1) both come out false, and a lost
// message fails the test instead of hanging it.
bool readable(int fd) {
  pollfd wait{fd, POLLIN, 0};
  return poll(&wait, 1, 30'000) == 1;
}

// A datagram laid out by hand, as a program in another language would write it.
std::vector<unsigned char> datagram(WORD window, DWORD message, WORD wParam, std::int64_t lParam) {
  // Six fixed bytes open the datagram and the fields bring it to 24: window at offset 6, message
  // at 8, wParam at 12, two zero bytes at 14 and lParam at 16. MalformedDatagramsAreDropped alters
  // bytes by these offsets, so a change of layout must be made there too.
  std::vector<unsigned char> bytes = {'W', '1', '6', 'M', 1, 0};
  // Writes the lowest byte first whatever the machine's own byte order: 0xC000 in four bytes
  // becomes 00 C0 00 00.
  auto put = [&](std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) {
      bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
  };
  put(window, 2);
  put(message, 4);
  put(wParam, 2);
  put(0, 2);
  // The cast to unsigned keeps the bits of a negative value, so -5 goes out as FB followed by
  // seven FF bytes.
  put(static_cast<std::uint64_t>(lParam), 8);
  return bytes;
}

// The zeroed structure and the size less one keep sun_path terminated. A path that is too long is
// cut without an error and would name another socket, so callers need short paths.
sockaddr_un address_of(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  return address;
}

class MessagePortTest : public ::testing::Test {
 protected:
  // Not bound to any name and non-blocking, so a full receiver queue shows up as a failed send and
  // not as a test that hangs.
  MessagePortTest() : sender_(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}

  std::string socket_of(pid_t pid) const {
    return runtime_.path() + "/win16/" + std::to_string(pid) + ".sock";
  }

  // Sends raw bytes to this process's port, with optional control data.
  ssize_t send_raw(const std::vector<unsigned char>& bytes, void* control = nullptr,
                   std::size_t control_size = 0) {
    sockaddr_un address = address_of(socket_of(getpid()));
    // iovec has no const form; sendmsg only reads through the pointer, so the caller's bytes stay
    // as they are.
    iovec part{const_cast<unsigned char*>(bytes.data()), bytes.size()};
    msghdr header{};
    header.msg_name = &address;
    header.msg_namelen = sizeof address;
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = control_size;
    // Gives the number of bytes sent, or -1 with errno set. Tests compare it with the datagram's
    // size to tell a failed send from a message the receiver dropped.
    return sendmsg(sender_.get(), &header, MSG_DONTWAIT);
  }

  // Must stay above xdg_, whose initializer reads its path. Members are destroyed in reverse, so
  // the variable's scope ends before the directory's does.
  TempDir runtime_;
  ScopedEnv xdg_{"XDG_RUNTIME_DIR", runtime_.path()};
  platform::UniqueFd sender_;
};

TEST_F(MessagePortTest, APostedMessageArrivesWhole) {
  auto port = MessagePort::open();
  ASSERT_NE(port, nullptr);
  // Values at the edges of the fields: a window and a wParam of 0xFFFF, a message using all 32
  // bits, a negative lParam and one that needs more than 32 bits. A field narrowed or
  // sign-extended wrongly on the way would differ on arrival.
  const RemoteMessage sent[] = {{0xFFFF, 0xC000, 33, 0},
                                {7, 0x0400, 0xFFFF, -5},
                                {0x1234, 0xFFFFFFFFu, 1, static_cast<LPARAM>(0x123456789abcdefLL)}};
  for (const RemoteMessage& message : sent) {
    EXPECT_EQ(platform::post_to_process(getpid(), message), 1);
  }
  ASSERT_TRUE(readable(port->fd()));
  // All three were sent before this first read, so one call has to empty the queue and keep the
  // order of sending.
  std::vector<RemoteMessage> received = port->receive();
  ASSERT_EQ(received.size(), std::size(sent));
  for (std::size_t i = 0; i < received.size(); ++i) {
    EXPECT_EQ(received[i].window, sent[i].window);
    EXPECT_EQ(received[i].message, sent[i].message);
    EXPECT_EQ(received[i].wParam, sent[i].wParam);
    EXPECT_EQ(received[i].lParam, sent[i].lParam);
  }
  // With nothing queued, receive returns an empty list and does not wait.
  EXPECT_TRUE(port->receive().empty());
}

TEST_F(MessagePortTest, TheSocketIsNamedAfterTheProcessInAPrivateDirectoryAndGoesWithThePort) {
  auto port = MessagePort::open();
  ASSERT_NE(port, nullptr);
  struct stat directory {};
  // lstat does not follow a symbolic link, so a link put in the directory's place would show its
  // own mode and fail the check below.
  ASSERT_EQ(lstat((runtime_ / "win16").c_str(), &directory), 0);
  EXPECT_EQ(directory.st_mode & 07777, 0700u);
  struct stat socket_file {};
  ASSERT_EQ(lstat(socket_of(getpid()).c_str(), &socket_file), 0);
  EXPECT_TRUE(S_ISSOCK(socket_file.st_mode));
  port.reset();
  EXPECT_FALSE(std::filesystem::exists(socket_of(getpid())));
}

TEST_F(MessagePortTest, ACopyMadeByForkLeavesTheSocketToTheParent) {
  auto port = MessagePort::open();
  ASSERT_NE(port, nullptr);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child destroys its copy explicitly because _exit runs no destructors. This is the step
    // that would remove the parent's socket file if the port did not tell the two processes apart.
    port.reset();
    _exit(0);
  }
  // The child must be gone before the post below; otherwise the message could arrive before the
  // child's copy was destroyed, and the test would prove nothing.
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  EXPECT_EQ(platform::post_to_process(getpid(), {1, 2, 3, 4}), 1);
  ASSERT_TRUE(readable(port->fd()));
  EXPECT_EQ(port->receive().size(), 1u);
}

TEST_F(MessagePortTest, MalformedDatagramsAreDropped) {
  auto port = MessagePort::open();
  ASSERT_NE(port, nullptr);
  std::vector<unsigned char> good = datagram(0xFFFF, 0xC000, 33, 0);
  // Copies the good datagram and alters one byte, so each case built with it has a single reason
  // to be dropped.
  auto changed = [&](std::size_t offset, unsigned char value) {
    auto bytes = good;
    bytes[offset] = value;
    return bytes;
  };
  // One byte under and one byte over the 24 of a good datagram: the size has to match exactly.
  std::vector<unsigned char> shorter(good.begin(), good.end() - 1);
  auto longer = good;
  longer.push_back(0);
  const std::vector<unsigned char> bad[] = {
      {},
      shorter,
      longer,
      changed(0, 'X'),
      changed(3, 'm'),
      changed(4, 2),
      changed(4, 0),
      changed(5, 1),
      changed(14, 1),
      changed(15, 0x80),
      std::vector<unsigned char>(4096, 'W'),
  };
  // One at a time: the kernel queues only a few datagrams for a receiver that is not reading.
  for (const auto& bytes : bad) {
    // The send itself must succeed, or the empty result on the next line would say nothing about
    // the receiver. An empty datagram counts as sent with a result of 0.
    ASSERT_EQ(send_raw(bytes), static_cast<ssize_t>(bytes.size()));
    EXPECT_TRUE(port->receive().empty()) << bytes.size() << " bytes";
  }
  // After eleven dropped datagrams the port must still take a good one, and that one alone.
  ASSERT_EQ(send_raw(good), static_cast<ssize_t>(good.size()));
  ASSERT_TRUE(readable(port->fd()));
  std::vector<RemoteMessage> received = port->receive();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].message, 0xC000u);
  EXPECT_EQ(received[0].wParam, 33);
}

TEST_F(MessagePortTest, DescriptorsPassedWithADatagramAreClosed) {
  auto port = MessagePort::open();
  ASSERT_NE(port, nullptr);
  // Counted after the port is open, so the port's own descriptors are in both counts and only
  // those that came with the message can make a difference.
  int descriptors = process_test::open_descriptor_count();
  int passed[3] = {0, 1, 2};
  // CMSG_SPACE includes the padding after the data, while CMSG_LEN below leaves it out: on a
  // 64-bit system three ints take 32 and 28 bytes. The alignment makes the cast to cmsghdr valid.
  alignas(cmsghdr) unsigned char control[CMSG_SPACE(sizeof passed)] = {};
  auto* part = reinterpret_cast<cmsghdr*>(control);
  part->cmsg_level = SOL_SOCKET;
  part->cmsg_type = SCM_RIGHTS;
  part->cmsg_len = CMSG_LEN(sizeof passed);
  std::memcpy(CMSG_DATA(part), passed, sizeof passed);
  auto bytes = datagram(0xFFFF, 0xC000, 33, 0);
  ASSERT_EQ(send_raw(bytes, control, sizeof control), static_cast<ssize_t>(bytes.size()));
  ASSERT_TRUE(readable(port->fd()));
  // The descriptors do not spoil the datagram: its message is still delivered.
  EXPECT_EQ(port->receive().size(), 1u);
  EXPECT_EQ(process_test::open_descriptor_count(), descriptors);
}

TEST_F(MessagePortTest, ADatagramFromAnotherUserIsDropped) {
  auto port = MessagePort::open();
  ASSERT_NE(port, nullptr);
  // The process id is the sender's own, so only the user and group ids are false.
  ucred other{getpid(), getuid() + 4242, getgid() + 4242};
  alignas(cmsghdr) unsigned char control[CMSG_SPACE(sizeof other)] = {};
  auto* part = reinterpret_cast<cmsghdr*>(control);
  part->cmsg_level = SOL_SOCKET;
  part->cmsg_type = SCM_CREDENTIALS;
  part->cmsg_len = CMSG_LEN(sizeof other);
  std::memcpy(CMSG_DATA(part), &other, sizeof other);
  auto forged = datagram(0xFFFF, 0xC000, 1, 0);
  if (send_raw(forged, control, sizeof control) < 0) {
    // Only a privileged process may claim another user's id; anything else is a fault.
    ASSERT_EQ(errno, EPERM) << "sending with another user's credentials: " << strerror(errno);
    GTEST_SKIP() << "may not send another user's credentials (root)";
  }
  // Sent after the forged one with a different wParam, so the single message received below shows
  // which of the two was dropped.
  auto genuine = datagram(0xFFFF, 0xC000, 2, 0);
  ASSERT_EQ(send_raw(genuine), static_cast<ssize_t>(genuine.size()));
  ASSERT_TRUE(readable(port->fd()));
  std::vector<RemoteMessage> received = port->receive();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].wParam, 2);
}

// A process that has ended: its id is free until the system hands it out again.
pid_t ended_process() {
  pid_t child = fork();
  if (child == 0) {
    _exit(0);
  }
  // Until it is waited for, an ended child stays as a zombie and its id still counts as a process.
  // Reaping it is what makes the id free.
  waitpid(child, nullptr, 0);
  return child;
}

// A socket name that no socket listens on any more, as a crashed process leaves it.
void leave_stale_socket(const std::string& path) {
  // Closing a bound socket does not remove its name from the file system, so the file outlives
  // this descriptor when the function returns.
  platform::UniqueFd dead(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  sockaddr_un address = address_of(path);
  ASSERT_EQ(bind(dead.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
}

TEST_F(MessagePortTest, SocketsOfEndedProcessesAreRemovedAndOthersKept) {
  auto port = MessagePort::open();
  ASSERT_NE(port, nullptr);
  std::string of_ended = socket_of(ended_process());
  std::string of_living = socket_of(getppid());  // a live process that has not bound its port yet
  leave_stale_socket(of_ended);
  leave_stale_socket(of_living);
  // Names close to that of a port: no .sock ending, something after .sock, and a process id with a
  // leading zero. None is a name that socket_of produces, so the clean-up must leave them alone.
  std::string others[] = {runtime_ / "win16/registered-messages", runtime_ / "win16/notes.sock.txt",
                          runtime_ / "win16/0123.sock"};
  for (const std::string& other : others) {
    process_test::write_file(other, "kept\n", 0600);
  }

  // Removing stale sockets happens in the course of a broadcast. The result is 0 because the only
  // open port is this process's own, which false leaves out; the same call with true below counts
  // 1.
  EXPECT_EQ(platform::broadcast_to_processes({0xFFFF, 0xC000, 33, 0}, false), 0);
  EXPECT_FALSE(std::filesystem::exists(of_ended));
  // Nothing listens on this socket either, but its process is alive, and that decides: the file
  // stays.
  EXPECT_TRUE(std::filesystem::exists(of_living));
  for (const std::string& other : others) {
    EXPECT_EQ(process_test::read_file(other), "kept\n");
  }
  EXPECT_EQ(platform::broadcast_to_processes({0xFFFF, 0xC000, 33, 0}, true), 1);
  EXPECT_EQ(port->receive().size(), 1u);

  // A new port takes over a name that a dead process with the same id left behind.
  port.reset();
  // bind fails on a name that already exists, so open has to get rid of this file before it can
  // succeed.
  leave_stale_socket(socket_of(getpid()));
  port = MessagePort::open();
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(platform::post_to_process(getpid(), {1, 2, 3, 4}), 1);
}

}  // namespace
