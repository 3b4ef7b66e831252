// The connection to the X server: the display, its screen, the atoms, and what happens on errors.
//
// An X protocol error never ends the program: each kind (error code and request) is said once on
// standard error, then ignored. When the connection itself is lost (the server ended), Xlib's
// fatal path is made to return: lost() becomes true, every later Xlib call does nothing, and the
// event loop ends the session in order.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <string>

#include "display/x11/atoms.h"

namespace platform::x11 {

class Connection {
 public:
  // Opens the display named by DISPLAY; nullptr with *error set to one line when it cannot.
  static std::unique_ptr<Connection> open(const std::string& program_name, std::string* error);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  ::Display* display() const { return display_; }
  int screen() const { return screen_; }
  ::Window root() const { return root_; }
  const Atoms& atoms() const { return atoms_; }
  int fd() const { return ConnectionNumber(display_); }
  const std::string& program_name() const { return program_name_; }

  // True once the server has gone away.
  bool lost() const { return lost_; }

  // Whether a window manager runs now (it may start or end while the program runs).
  bool has_window_manager() const;
  // Whether the window manager says it understands `atom` (a hint or message of its protocol).
  bool window_manager_supports(Atom atom) const;
  // The virtual desktop shown now (_NET_CURRENT_DESKTOP), when a window manager says.
  std::optional<long> current_desktop() const;

 private:
  Connection(::Display* display, std::string program_name);
  static void on_connection_lost(::Display* display, void* self);

  ::Display* display_;
  std::string program_name_;
  int screen_;
  ::Window root_;
  Atoms atoms_;
  bool lost_ = false;
};

// This machine's name, as the desktop is told it (WM_CLIENT_MACHINE, startup IDs); empty when the
// system will not say.
std::string host_name();

}  // namespace platform::x11
