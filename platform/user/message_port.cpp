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

#include "kernel/diagnostics.h"
#include "kernel/runtime_directory.h"

namespace platform {
namespace {

// Descriptors a sender may pass along are taken only to be closed; more than this are discarded
// by the kernel itself.
constexpr std::size_t kMaxPassedDescriptors = 16;

// When "<pid>.sock" is held by something that is not a socket (which this process will not
// remove), the port takes the first free of "<pid>-1.sock" .. "<pid>-9.sock".
constexpr int kAlternativeNames = 9;

std::string socket_name(pid_t pid, int alternative) {
  std::string name = std::to_string(pid);
  if (alternative > 0) {
    name += "-" + std::to_string(alternative);
  }
  return name + ".sock";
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

// The process id in a socket name "<pid>.sock" or "<pid>-<n>.sock", or nullopt for any other.
std::optional<pid_t> pid_of_socket_name(std::string_view name) {
  constexpr std::string_view kSuffix = ".sock";
  if (name.size() <= kSuffix.size() || !name.ends_with(kSuffix) || name.front() == '0') {
    return std::nullopt;
  }
  std::string_view digits = name.substr(0, name.size() - kSuffix.size());
  if (std::size_t dash = digits.find('-'); dash != std::string_view::npos) {
    std::string_view alternative = digits.substr(dash + 1);
    if (alternative.size() != 1 || alternative[0] < '1' || alternative[0] > '9') {
      return std::nullopt;
    }
    digits = digits.substr(0, dash);
  }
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
std::optional<ucred> sender_of(msghdr& header) {
  std::optional<ucred> sender;
  for (cmsghdr* part = CMSG_FIRSTHDR(&header); part != nullptr; part = CMSG_NXTHDR(&header, part)) {
    if (part->cmsg_level != SOL_SOCKET) {
      continue;
    }
    if (part->cmsg_type == SCM_CREDENTIALS && part->cmsg_len >= CMSG_LEN(sizeof(ucred))) {
      ucred credentials{};
      std::memcpy(&credentials, CMSG_DATA(part), sizeof credentials);
      sender = credentials;
    } else if (part->cmsg_type == SCM_RIGHTS) {
      std::size_t count = (part->cmsg_len - CMSG_LEN(0)) / sizeof(int);
      for (std::size_t i = 0; i < count; ++i) {
        int passed = -1;
        std::memcpy(&passed, CMSG_DATA(part) + i * sizeof(int), sizeof passed);
        close(passed);
      }
    }
  }
  return sender;
}

// One unbound, non-blocking socket to send from.
class Sender {
 public:
  Sender() : socket_(socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {}
  explicit operator bool() const { return static_cast<bool>(socket_); }

  bool send(const std::string& path, pid_t pid, const RemoteMessage& message) const {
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

namespace {

enum class NameState { free, taken_by_other };

// A name with this process's id is left by a dead process that had the same id, or by an earlier
// port of this process: a socket there is this port's to replace. Anything else is someone's
// file or directory, which stays.
NameState prepare_name(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) {
    return NameState::free;
  }
  if (S_ISSOCK(status.st_mode) && unlink(path.c_str()) == 0) {
    return NameState::free;
  }
  return NameState::taken_by_other;
}

}  // namespace

std::unique_ptr<MessagePort> MessagePort::open(std::string* error) {
  std::string ignored;
  if (error == nullptr) {
    error = &ignored;
  }
  std::optional<std::string> directory = runtime_directory();
  if (!directory) {
    *error = "no runtime directory can be used";
    return nullptr;
  }
  UniqueFd socket(::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  int on = 1;
  if (!socket || setsockopt(socket.get(), SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0) {
    *error = std::string("cannot make a socket: ") + std::strerror(errno);
    return nullptr;
  }
  const std::string first = *directory + "/" + socket_name(getpid(), 0);
  for (int alternative = 0; alternative <= kAlternativeNames; ++alternative) {
    std::string path = *directory + "/" + socket_name(getpid(), alternative);
    if (prepare_name(path) == NameState::taken_by_other) {
      continue;
    }
    if (alternative > 0) {
      std::string line = first;
      line += " is not a socket and stays; listening on " + path;
      say(line);
    }
    std::optional<sockaddr_un> address = address_of(path);
    struct stat status {};
    if (!address ||
        bind(socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
        lstat(path.c_str(), &status) != 0) {
      *error = "cannot listen on " + path + ": " + std::strerror(errno);
      return nullptr;
    }
    return std::unique_ptr<MessagePort>(
        new MessagePort(std::move(socket), std::move(path), status.st_dev, status.st_ino));
  }
  *error = "cannot listen in " + *directory + ": every socket name of this process is taken";
  return nullptr;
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
    std::optional<ucred> sender = sender_of(header);
    if ((header.msg_flags & MSG_TRUNC) != 0 || !sender || sender->uid != own_uid) {
      continue;
    }
    if (auto message = decode({bytes, static_cast<std::size_t>(size)})) {
      message->sender = sender->pid;
      messages.push_back(*message);
    }
  }
  return messages;
}

namespace {

// Sends `message` to every port in the runtime directory whose process `wanted` accepts; returns
// the number of processes reached. Sockets of dead processes are removed.
template <typename Wanted>
int send_to_ports(const RemoteMessage& message, Wanted wanted) {
  std::optional<std::string> directory = runtime_directory();
  Sender sender;
  if (!directory || !sender) {
    return 0;
  }
  std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(directory->c_str()), closedir);
  if (!listing) {
    return 0;
  }
  int reached = 0;
  while (dirent* entry = readdir(listing.get())) {
    std::optional<pid_t> pid = pid_of_socket_name(entry->d_name);
    if (pid && wanted(*pid) && sender.send(*directory + "/" + entry->d_name, *pid, message)) {
      ++reached;
    }
  }
  return reached;
}

}  // namespace

int post_to_process(pid_t pid, const RemoteMessage& message) {
  return send_to_ports(message, [pid](pid_t each) { return each == pid; }) > 0 ? 1 : 0;
}

int broadcast_to_processes(const RemoteMessage& message, bool include_self) {
  const pid_t self = getpid();
  return send_to_ports(message,
                       [self, include_self](pid_t each) { return include_self || each != self; });
}

}  // namespace platform
