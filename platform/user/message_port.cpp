#include "user/message_port.h"

#include <dirent.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>

#include "kernel/runtime_directory.h"

namespace platform {
namespace {

// Descriptors a sender may pass along are taken only to be closed; more than this are discarded
// by the kernel itself.
constexpr std::size_t kMaxPassedDescriptors = 16;

std::string socket_path(const std::string& directory, pid_t pid) {
  return directory + "/" + std::to_string(pid) + ".sock";
}

std::optional<sockaddr_un> address_of(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    return std::nullopt;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

// The process id in a socket name "<pid>.sock", or nullopt for any other name.
std::optional<pid_t> pid_of_socket_name(std::string_view name) {
  constexpr std::string_view kSuffix = ".sock";
  if (name.size() <= kSuffix.size() || !name.ends_with(kSuffix) || name.front() == '0') {
    return std::nullopt;
  }
  std::string_view digits = name.substr(0, name.size() - kSuffix.size());
  pid_t pid = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  if (error != std::errc() || end != digits.data() + digits.size() || pid <= 0) {
    return std::nullopt;
  }
  return pid;
}

// A socket whose receiver has gone leaves its name behind. The name is removed only when no process
// of that id lives, so a process that reuses the id and is about to bind its own port (which
// replaces the name anyway) is left alone.
void remove_if_dead(const std::string& path, pid_t pid) {
  if (kill(pid, 0) != 0 && errno == ESRCH) {
    unlink(path.c_str());
  }
}

// The user id from the credentials on a received datagram; closes any descriptors passed with it.
std::optional<uid_t> sender_of(msghdr& header) {
  std::optional<uid_t> uid;
  for (cmsghdr* part = CMSG_FIRSTHDR(&header); part != nullptr; part = CMSG_NXTHDR(&header, part)) {
    if (part->cmsg_level != SOL_SOCKET) {
      continue;
    }
    if (part->cmsg_type == SCM_CREDENTIALS && part->cmsg_len >= CMSG_LEN(sizeof(ucred))) {
      ucred credentials{};
      std::memcpy(&credentials, CMSG_DATA(part), sizeof credentials);
      uid = credentials.uid;
    } else if (part->cmsg_type == SCM_RIGHTS) {
      std::size_t count = (part->cmsg_len - CMSG_LEN(0)) / sizeof(int);
      for (std::size_t i = 0; i < count; ++i) {
        int passed = -1;
        std::memcpy(&passed, CMSG_DATA(part) + i * sizeof(int), sizeof passed);
        close(passed);
      }
    }
  }
  return uid;
}

// One unbound, non-blocking socket to send from.
class Sender {
 public:
  Sender() : socket_(socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {}
  explicit operator bool() const { return static_cast<bool>(socket_); }

  bool send(const std::string& directory, pid_t pid, const RemoteMessage& message) const {
    std::string path = socket_path(directory, pid);
    std::optional<sockaddr_un> address = address_of(path);
    if (!address) {
      return false;
    }
    auto bytes = encode(message);
    ssize_t sent;
    do {
      sent = sendto(socket_.get(), bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                    reinterpret_cast<const sockaddr*>(&*address), sizeof *address);
    } while (sent < 0 && errno == EINTR);
    if (sent < 0 && errno == ECONNREFUSED) {
      remove_if_dead(path, pid);
    }
    return sent == static_cast<ssize_t>(bytes.size());
  }

 private:
  UniqueFd socket_;
};

}  // namespace

MessagePort::MessagePort(UniqueFd socket, std::string path, dev_t device, ino_t inode)
    : socket_(std::move(socket)),
      path_(std::move(path)),
      device_(device),
      inode_(inode),
      owner_(getpid()) {}

MessagePort::~MessagePort() {
  struct stat status {};
  // Remove the name only while it is still this port's: not in a copy made by fork(), and not
  // after a later port of this process took the name over.
  if (getpid() == owner_ && lstat(path_.c_str(), &status) == 0 && status.st_dev == device_ &&
      status.st_ino == inode_) {
    unlink(path_.c_str());
  }
}

std::unique_ptr<MessagePort> MessagePort::open() {
  std::optional<std::string> directory = runtime_directory();
  if (!directory) {
    return nullptr;
  }
  std::string path = socket_path(*directory, getpid());
  std::optional<sockaddr_un> address = address_of(path);
  UniqueFd socket(::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  int on = 1;
  if (!address || !socket ||
      setsockopt(socket.get(), SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0) {
    return nullptr;
  }
  // A name with this process's id is left by a dead process that had the same id, or by an earlier
  // port of this process; either way it is this port's to take.
  if (unlink(path.c_str()) != 0 && errno != ENOENT) {
    return nullptr;
  }
  if (bind(socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
    return nullptr;
  }
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) {
    return nullptr;
  }
  return std::unique_ptr<MessagePort>(
      new MessagePort(std::move(socket), std::move(path), status.st_dev, status.st_ino));
}

std::vector<RemoteMessage> MessagePort::receive(std::size_t max) {
  std::vector<RemoteMessage> messages;
  const uid_t own_uid = getuid();
  for (std::size_t taken = 0; taken < max;) {
    unsigned char bytes[kRemoteMessageBytes + 1];  // one more, to see a longer datagram cut
    alignas(cmsghdr) unsigned char
        control[CMSG_SPACE(sizeof(ucred)) + CMSG_SPACE(sizeof(int) * kMaxPassedDescriptors)];
    iovec part{bytes, sizeof bytes};
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    ssize_t size = recvmsg(socket_.get(), &header, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    if (size < 0 && errno == EINTR) {
      continue;
    }
    if (size < 0) {
      break;  // EAGAIN: nothing more waiting
    }
    ++taken;
    std::optional<uid_t> sender = sender_of(header);
    if ((header.msg_flags & MSG_TRUNC) != 0 || sender != own_uid) {
      continue;
    }
    if (auto message = decode({bytes, static_cast<std::size_t>(size)})) {
      messages.push_back(*message);
    }
  }
  return messages;
}

int post_to_process(pid_t pid, const RemoteMessage& message) {
  std::optional<std::string> directory = runtime_directory();
  Sender sender;
  if (!directory || !sender) {
    return 0;
  }
  return sender.send(*directory, pid, message) ? 1 : 0;
}

int broadcast_to_processes(const RemoteMessage& message, bool include_self) {
  std::optional<std::string> directory = runtime_directory();
  Sender sender;
  if (!directory || !sender) {
    return 0;
  }
  std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(directory->c_str()), closedir);
  if (!listing) {
    return 0;
  }
  const pid_t self = getpid();
  int reached = 0;
  while (dirent* entry = readdir(listing.get())) {
    std::optional<pid_t> pid = pid_of_socket_name(entry->d_name);
    if (pid && (include_self || *pid != self) && sender.send(*directory, *pid, message)) {
      ++reached;
    }
  }
  return reached;
}

}  // namespace platform
