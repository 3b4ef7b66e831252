// Startup notification (the freedesktop protocol): a launcher tells the desktop that a program is
// starting ("new:", with a startup ID it also gives the program as DESKTOP_STARTUP_ID), and the
// program, once its first window shows, or the launcher, when it stops waiting, says that the
// launch is over ("remove:"). The desktop shows a busy cursor or a task-bar entry meanwhile, and a
// window manager reads the time of the launching input from the ID's "_TIME" part to weigh the
// new window against what the user did since.
//
// Each message is a text, "TYPE: KEY=VALUE KEY=VALUE ...", sent to the root window as client
// messages of 20 bytes each, the first of type _NET_STARTUP_INFO_BEGIN, the others
// _NET_STARTUP_INFO, the last ending with the text's NUL.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <string_view>
#include <vector>

#include "display/x11/connection.h"

namespace platform::x11 {

struct StartupKey {
  std::string name;
  std::string value;
};

// The text of one message. Values other than plain numbers are quoted, with '"' and '\' escaped.
std::string startup_message(std::string_view type, const std::vector<StartupKey>& keys);

// A new launch's ID, unique for this process on this host: the program's name, its process id,
// `sequence`, the host's name and, when known (not CurrentTime), "_TIME" with `input_time`, the
// server time of the key or click that launched.
std::string new_startup_id(const std::string& program_name, unsigned sequence, Time input_time);

// Sends a message's text from `window` (any window of ours, which names the message) to the root.
void send_startup_message(const Connection& connection, ::Window window, const std::string& text);

// The ID the launcher gave this process, or empty.
std::string startup_id_of_environment();

// Sends "remove: ID=..." for `id`, from `window`.
void complete_startup(const Connection& connection, ::Window window, const std::string& id);

}  // namespace platform::x11
