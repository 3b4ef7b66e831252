// frame-watch: starts a program and tells, from outside, each different frame its first window
// shows on the screen, from its first pixels until they have stayed the same for half a second.
// With --type, once the window has the keyboard it types TEXT (lower-case letters, digits and
// blanks) at once through XTest, then Return: keys that arrive while the program is still
// starting. Needs a screen without a window manager, whose root window is black.
//
//   frame-watch [--point X,Y] [--type TEXT] PROGRAM [ARGS...]
//
// Prints "frame N colour=#RRGGBB" for each frame, the colour being the frame's at the point
// (window coordinates; a negative one counts from the right or bottom edge; default 0,0). Then
// ends the program with SIGTERM and waits for it.
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>

#include <cstdlib>
#include <string>

#include "support/screen_watch.h"

using namespace screen_watch;

namespace {

constexpr double kSettledMs = 500;
constexpr double kLimitMs = 10000;

struct Options {
  int x = 0;
  int y = 0;
  std::string text;
  bool typing = false;
  char** program = nullptr;
};

bool parse(int argc, char** argv, Options& options) {
  int i = 1;
  for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
    const std::string option = argv[i];
    if (option == "--point") {
      if (std::sscanf(argv[i + 1], "%d,%d", &options.x, &options.y) != 2) {
        return false;
      }
    } else if (option == "--type") {
      options.text = argv[i + 1];
      options.typing = true;
    } else {
      return false;
    }
  }
  options.program = argv + i;
  return i < argc;
}

// The pixel's colour at the point of the window's frame, as #RRGGBB (a 24- or 32-bit screen).
std::string colour_at(const std::vector<char>& pixels, const Area& area, const Options& options) {
  const int x = options.x < 0 ? area.width + options.x : options.x;
  const int y = options.y < 0 ? area.height + options.y : options.y;
  if (x < 0 || y < 0 || x >= area.width || y >= area.height) {
    return "outside";
  }
  const std::size_t at = (static_cast<std::size_t>(y) * area.width + x) * 4;
  if (at + 2 >= pixels.size()) {
    return "unknown";
  }
  char colour[8];
  std::snprintf(colour, sizeof colour, "#%02X%02X%02X", static_cast<unsigned char>(pixels[at + 2]),
                static_cast<unsigned char>(pixels[at + 1]), static_cast<unsigned char>(pixels[at]));
  return colour;
}

void wait_for_focus(Display* display, Window window) {
  XSelectInput(display, window, StructureNotifyMask | FocusChangeMask);
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  while (focus != window) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == FocusIn && event.xfocus.window == window) {
      return;
    }
    XGetInputFocus(display, &focus, &revert);
  }
}

void type_at_once(Display* display, const std::string& text) {
  auto press = [display](KeySym keysym) {
    const KeyCode code = XKeysymToKeycode(display, keysym);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
  };
  for (char c : text) {
    press(c == ' ' ? XK_space : static_cast<KeySym>(static_cast<unsigned char>(c)));
  }
  press(XK_Return);
  XFlush(display);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::fprintf(stderr, "usage: frame-watch [--point X,Y] [--type TEXT] PROGRAM [ARGS...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "frame-watch: cannot open the display\n");
    return 1;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  const double start = now_ms();
  const pid_t pid = spawn(options.program);
  if (pid == 0) {
    return 1;
  }
  const Window shown = wait_for_map(display, pid);
  if (shown == None) {
    std::fprintf(stderr, "frame-watch: %s ended without showing a window\n", options.program[0]);
    return 1;
  }
  Area area = watch_window(display, shown);
  if (options.typing) {
    wait_for_focus(display, shown);
    type_at_once(display, options.text);
  }
  auto where = [&] {
    follow(display, shown, area);
    return area;
  };
  std::vector<char> last = screen_pixels(display, where());
  while (!any_lit(last) && now_ms() - start < kLimitMs) {
    usleep(100);
    last = screen_pixels(display, where());
  }
  int frames = 0;
  auto tell = [&] {
    std::printf("frame %d colour=%s\n", frames++, colour_at(last, area, options).c_str());
  };
  tell();
  settle(display, where, last, now_ms(), kSettledMs, kLimitMs, tell);
  std::fflush(stdout);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  XCloseDisplay(display);
  return 0;
}
