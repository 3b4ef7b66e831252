// desktop-client: a small X client that behaves as toolkit programs do, for the tests that watch
// a window manager decide who gets the keyboard.
//
//   desktop-client typist TITLE
//       A window that sets its _NET_WM_USER_TIME from each key press, as toolkits do (window
//       managers see keys in other programs' windows no other way).
//   desktop-client launchee TITLE GATE
//       A program started by a launcher: it takes DESKTOP_STARTUP_ID from its environment (and
//       keeps it out of anything it would start), waits until the file GATE exists, then creates
//       its window with _NET_STARTUP_ID set before the map and, once the window is mapped,
//       completes the launch with a "remove:" message, as toolkits do.
//   desktop-client state WINDOW add|remove STATE [STATE]
//       Asks the window manager, as a pager does, to add or remove _NET_WM_STATE_<STATE>
//       (MAXIMIZED_VERT, FULLSCREEN...) on WINDOW (an id as xdotool prints it).
//
// The windows print "mapped 0x<id>", "focus in", "focus out" and "key <time>" on standard output,
// one line each, as they happen, and run until they are ended.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

int usage() {
  std::fputs(
      "usage: desktop-client typist TITLE\n"
      "       desktop-client launchee TITLE GATE\n"
      "       desktop-client state WINDOW add|remove STATE [STATE]\n",
      stderr);
  return 2;
}

Atom atom(Display* display, const char* name) {
  return XInternAtom(display, name, False);
}

void set_text(Display* display, Window window, const char* property, const std::string& text) {
  XChangeProperty(display, window, atom(display, property), atom(display, "UTF8_STRING"), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()),
                  static_cast<int>(text.size()));
}

void set_cardinal(Display* display, Window window, const char* property, long value) {
  XChangeProperty(display, window, atom(display, property), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&value), 1);
}

// "remove: ID=..." as startup-notification messages of 20 bytes each, to the root window.
void complete_launch(Display* display, Window from, const std::string& id) {
  std::string text = "remove: ID=\"";
  for (char c : id) {
    if (c == '"' || c == '\\') {
      text += '\\';
    }
    text += c;
  }
  text += "\"";
  text.push_back('\0');
  for (std::size_t at = 0; at < text.size(); at += 20) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = from;
    event.xclient.format = 8;
    event.xclient.message_type =
        atom(display, at == 0 ? "_NET_STARTUP_INFO_BEGIN" : "_NET_STARTUP_INFO");
    std::memcpy(event.xclient.data.b, text.data() + at,
                std::min<std::size_t>(20, text.size() - at));
    XSendEvent(display, DefaultRootWindow(display), False, PropertyChangeMask, &event);
  }
  XFlush(display);
}

Window make_window(Display* display, const std::string& title, const char* class_name,
                   const std::string& startup_id) {
  const int screen = DefaultScreen(display);
  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 40, 40, 200, 80, 0,
                                      BlackPixel(display, screen), WhitePixel(display, screen));
  XSelectInput(display, window, KeyPressMask | FocusChangeMask | StructureNotifyMask);
  std::string name = class_name;
  std::string capitalised = name;
  capitalised[0] = static_cast<char>(std::toupper(capitalised[0]));
  XClassHint class_hint{name.data(), capitalised.data()};
  XSetClassHint(display, window, &class_hint);
  XStoreName(display, window, title.c_str());
  set_text(display, window, "_NET_WM_NAME", title);
  set_cardinal(display, window, "_NET_WM_PID", getpid());
  XWMHints hints{};
  hints.flags = InputHint;
  hints.input = True;
  XSetWMHints(display, window, &hints);
  Atom protocols[] = {atom(display, "WM_DELETE_WINDOW")};
  XSetWMProtocols(display, window, protocols, 1);
  if (!startup_id.empty()) {
    set_text(display, window, "_NET_STARTUP_ID", startup_id);
  }
  XMapWindow(display, window);
  XFlush(display);
  return window;
}

int run_window(Display* display, Window window, const std::string& startup_id, bool typist) {
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    switch (event.type) {
      case MapNotify:
        std::printf("mapped 0x%lx\n", window);
        if (!startup_id.empty()) {
          complete_launch(display, window, startup_id);
        }
        break;
      case FocusIn:
        std::puts("focus in");
        break;
      case FocusOut:
        std::puts("focus out");
        break;
      case KeyPress:
        if (typist) {
          set_cardinal(display, window, "_NET_WM_USER_TIME", static_cast<long>(event.xkey.time));
          XFlush(display);
        }
        std::printf("key %lu\n", event.xkey.time);
        break;
      default:
        break;
    }
    std::fflush(stdout);
  }
}

int typist(Display* display, const std::string& title) {
  return run_window(display, make_window(display, title, "typist", ""), "", true);
}

int launchee(Display* display, const std::string& title, const char* gate) {
  const char* given = std::getenv("DESKTOP_STARTUP_ID");
  const std::string startup_id = given != nullptr ? given : "";
  unsetenv("DESKTOP_STARTUP_ID");
  std::printf("started id=%s\n", startup_id.c_str());
  std::fflush(stdout);
  while (access(gate, F_OK) != 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return run_window(display, make_window(display, title, "launchee", startup_id), startup_id,
                    false);
}

int request_state(Display* display, const char* window_text, const std::string& action, int count,
                  char** states) {
  const Window window = std::strtoul(window_text, nullptr, 0);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = atom(display, "_NET_WM_STATE");
  event.xclient.format = 32;
  event.xclient.data.l[0] = action == "add" ? 1 : 0;
  for (int i = 0; i < count && i < 2; ++i) {
    event.xclient.data.l[1 + i] =
        static_cast<long>(atom(display, ("_NET_WM_STATE_" + std::string(states[i])).c_str()));
  }
  event.xclient.data.l[3] = 2;  // from a pager, as a task bar's menu asks
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XSync(display, False);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    return usage();
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fputs("desktop-client: cannot open the display\n", stderr);
    return 1;
  }
  const std::string command = argv[1];
  if (command == "typist" && argc == 3) {
    return typist(display, argv[2]);
  }
  if (command == "launchee" && argc == 4) {
    return launchee(display, argv[2], argv[3]);
  }
  if (command == "state" && argc >= 5 && argc <= 6 &&
      (std::string(argv[3]) == "add" || std::string(argv[3]) == "remove")) {
    const int status = request_state(display, argv[2], argv[3], argc - 4, argv + 4);
    XCloseDisplay(display);
    return status;
  }
  XCloseDisplay(display);
  return usage();
}
