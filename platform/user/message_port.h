// Messages between processes: the receiving end of this process and the senders.
//
// Every process with a top-level window listens on one Unix-domain datagram socket in the runtime
// directory (see kernel/runtime_directory.h), named "<pid>.sock" after its process id (or, when
// something that is not a socket holds that name, "<pid>-<n>.sock", n from 1 to 9). A message
// posted to a window of another process, or to every top-level window, is one datagram laid out as
// user/remote_message.h says.
//
// A receiver takes a datagram only when the kernel's credentials on it (SO_PASSCRED) name a sender
// of its own user id and its bytes are well formed; anything else is read and dropped, and
// descriptors passed along with it are closed. Its queue is the kernel's socket queue
// (net.unix.max_dgram_qlen datagrams, a few hundred bytes of kernel memory each) plus at most `max`
// messages per receive(); a sender whose receiver is full is told at once (the message is not
// delivered), never made to wait. The README describes the same for writers of other programs.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "base/unique_fd.h"
#include "user/remote_message.h"

namespace platform {

// The receiving end of this process. Closes its socket and removes its name when destroyed (only
// in the process that opened it, not in a copy made by fork()).
class MessagePort {
 public:
  // Binds "<pid>.sock" in the runtime directory, replacing a stale socket of that name left by a
  // dead process of the same id. nullptr, with *error saying what failed and why, when the
  // directory or the socket cannot be made.
  static std::unique_ptr<MessagePort> open(std::string* error = nullptr);

  ~MessagePort();
  MessagePort(const MessagePort&) = delete;
  MessagePort& operator=(const MessagePort&) = delete;

  // Non-blocking; poll it for POLLIN.
  int fd() const { return socket_.get(); }

  // Reads at most `max` datagrams that are waiting and returns the valid ones, oldest first.
  std::vector<RemoteMessage> receive(std::size_t max = 256);

 private:
  MessagePort(UniqueFd socket, std::string path, dev_t device, ino_t inode);

  UniqueFd socket_;
  std::string path_;
  dev_t device_;
  ino_t inode_;
  pid_t owner_;
};

// Sends `message` to the port of process `pid`: 1 when it was delivered to a queue, 0 when there
// is no such port, it is full, or it belongs to a dead process (whose socket is then removed).
int post_to_process(pid_t pid, const RemoteMessage& message);

// Sends `message` to the port of every process in the runtime directory (this one too only when
// `include_self`). Returns the number of processes reached; sockets of dead processes are removed.
int broadcast_to_processes(const RemoteMessage& message, bool include_self);

}  // namespace platform
