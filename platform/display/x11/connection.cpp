/*
 * Opens and closes the X display, installs the error handlers and reads the root window properties
 * through which a window manager announces itself. Connection::open() interns the atoms before
 * anything else uses them, then hands Xlib a pointer to the new object so that a broken connection
 * can set lost_. The property queries check that flag first and answer false or nothing once it is
 * set. Protocol errors go through a log shared by the whole process, guarded by its own mutex.
 */
#include "display/x11/connection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

namespace platform::x11 {
namespace {

// Xlib's error handlers take no context: the program's name and the kinds already said are kept
// here, for the one handler of the process.
struct ErrorLog {
  std::mutex mutex;
  std::string program_name = "riveroduzu";
  std::set<std::pair<int, int>> said;  // (error code, request code)
};

// Built on first use and shared by open(), which sets the name, and the error handler, which reads
// it.
ErrorLog& error_log() {
  static ErrorLog log;
  return log;
}

int on_protocol_error(::Display* display, XErrorEvent* error) {
  ErrorLog& log = error_log();
  std::lock_guard lock(log.mutex);
  // insert() reports false when the pair is already there. Error 3 on request 20 is printed once,
  // while error 3 on request 15 is a new pair and is printed too.
  if (!log.said.insert({error->error_code, error->request_code}).second) {
    return 0;
  }
  char text[128] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr,
               "%s: X error ignored: %s (request %d.%d, resource 0x%lx); others like it "
               "are not reported\n",
               log.program_name.c_str(), text, error->request_code, error->minor_code,
               error->resourceid);
  return 0;
}

// Xlib calls this first when the connection breaks; the exit handler below then returns instead
// of ending the process.
int on_io_error(::Display*) {
  return 0;
}

std::string display_name() {
  const char* name = std::getenv("DISPLAY");
  // A std::string must not be built from a null pointer, so an unset DISPLAY becomes an empty name
  // in the messages.
  return name != nullptr ? name : "";
}

}  // namespace

std::unique_ptr<Connection> Connection::open(const std::string& program_name, std::string* error) {
  {
    ErrorLog& log = error_log();
    // The lock ends with this block, before any Xlib call: on_protocol_error takes the same mutex,
    // which is not recursive.
    std::lock_guard lock(log.mutex);
    log.program_name = program_name;
  }
  ::Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    *error =
        "cannot open the X display \"" + display_name() + "\"; an X or Wayland display is needed";
    return nullptr;
  }
  std::unique_ptr<Connection> connection(new Connection(display, program_name));
  // On failure the unique_ptr destroys the connection, and its destructor closes the display.
  if (!connection->atoms_.intern(display)) {
    *error = "the X display \"" + display_name() + "\" refused to name its atoms";
    return nullptr;
  }
  XSetErrorHandler(on_protocol_error);
  XSetIOErrorHandler(on_io_error);
  // The first two handlers serve the whole process, this one a single display. It keeps a raw
  // pointer, so the Connection must stay at its heap address while the display is in use.
  XSetIOErrorExitHandler(display, on_connection_lost, connection.get());
  return connection;
}

// screen_ is declared before root_ and so is initialised first, which RootWindow relies on here.
Connection::Connection(::Display* display, std::string program_name)
    : display_(display),
      program_name_(std::move(program_name)),
      screen_(DefaultScreen(display)),
      root_(RootWindow(display, screen_)) {}

Connection::~Connection() {
  // A lost connection's structures are half torn down by Xlib; closing it would touch them.
  if (!lost_) {
    XCloseDisplay(display_);
  }
}

void Connection::on_connection_lost(::Display*, void* self) {
  auto* connection = static_cast<Connection*>(self);
  // Xlib may call this again on later use of the broken display; the flag keeps the message to
  // one.
  if (!connection->lost_) {
    std::fprintf(stderr, "%s: the X display \"%s\" went away; closing\n",
                 connection->program_name_.c_str(), DisplayString(connection->display_));
  }
  connection->lost_ = true;
}

namespace {

// The first 32-bit item of a property of `type` (WINDOW, CARDINAL), or nothing.
std::optional<unsigned long> first_item(::Display* display, ::Window window, Atom property,
                                        Atom type) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // Offset 0 and length 1 count 32-bit units, so at most one item is fetched; False leaves the
  // property in place.
  if (XGetWindowProperty(display, window, property, 0, 1, False, type, &actual, &format, &count,
                         &after, &data) != Success) {
    return std::nullopt;
  }
  std::optional<unsigned long> found;
  if (data != nullptr && actual == type && format == 32 && count == 1) {
    // Xlib hands format 32 items over as longs, even where a long has 64 bits, hence the cast to
    // unsigned long.
    found = *reinterpret_cast<unsigned long*>(data);
  }
  // Xlib can return a buffer even when the type does not match or there are no items, so it is
  // freed whether or not a value was found.
  if (data != nullptr) {
    XFree(data);
  }
  return found;
}

::Window window_property(::Display* display, ::Window window, Atom property) {
  return first_item(display, window, property, XA_WINDOW).value_or(None);
}

}  // namespace

bool Connection::has_window_manager() const {
  if (lost_) {
    return false;
  }
  ::Window check = window_property(display_, root_, atoms_.net_supporting_wm_check);
  if (check == None) {
    return false;
  }
  // A manager that died leaves its property behind; its check window then names no one.
  return window_property(display_, check, atoms_.net_supporting_wm_check) == check;
}

bool Connection::window_manager_supports(Atom atom) const {
  if (!has_window_manager()) {
    return false;
  }
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The length is again in 32-bit units: up to 4096 atoms are read.
  if (XGetWindowProperty(display_, root_, atoms_.net_supported, 0, 4096, False, XA_ATOM, &type,
                         &format, &count, &after, &data) != Success) {
    return false;
  }
  bool found = false;
  if (data != nullptr && type == XA_ATOM && format == 32) {
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) {
      found = atoms[i] == atom;
    }
  }
  if (data != nullptr) {
    XFree(data);
  }
  return found;
}

std::optional<long> Connection::current_desktop() const {
  if (lost_) {
    return std::nullopt;
  }
  std::optional<unsigned long> desktop =
      first_item(display_, root_, atoms_.net_current_desktop, XA_CARDINAL);
  // Desktop 0 is a valid answer and stays distinct from nothing, which means the property gave no
  // usable value.
  return desktop ? std::optional<long>(static_cast<long>(*desktop)) : std::nullopt;
}

std::string host_name() {
  char name[HOST_NAME_MAX + 1] = "";
  if (gethostname(name, sizeof name) != 0) {
    return {};
  }
  // A truncated name may come back without its terminator; the array has one byte beyond
  // HOST_NAME_MAX to hold it.
  name[HOST_NAME_MAX] = '\0';
  return name;
}

}  // namespace platform::x11
