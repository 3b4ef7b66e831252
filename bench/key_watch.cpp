// key_watch: starts a program, waits for its window to settle, then types into it through XTest
// (the server's own input path, as a keyboard) and times each key from outside:
//   - echo: from the key sent to the first change of the window's pixels on the screen;
//   - settled: to the last change of the screen from the window's top edge down (where a list of
//     suggestions opens) before it stayed the same for 100 ms, to within one look at that part of
//     the screen (about a millisecond).
// Keys alternate between `a` and BackSpace, starting with `a`, so each `a` starts the text afresh.
// Needs a screen without a window manager; the window gets the keyboard from here.
//
//   key_watch [--keys N] PROGRAM [ARGS...]     (default: 60 keys)
//
// Prints "KEY echo_ms settled_ms" for each key (echo "-" when the window never changed), then
// ends the program.
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>

#include <cstdlib>

#include "support/screen_watch.h"

using namespace screen_watch;

namespace {

constexpr double kStartSettledMs = 500;
constexpr double kKeySettledMs = 100;
constexpr double kEchoLimitMs = 2000;
constexpr double kSettleLimitMs = 5000;

// The window and what lies below it: a drop-down list opens there.
Area window_and_below(Display* display, const Area& window) {
  const int screen_height = DisplayHeight(display, DefaultScreen(display));
  const int screen_width = DisplayWidth(display, DefaultScreen(display));
  const int top = window.y < 0 ? 0 : window.y;
  return Area{0, top, screen_width, screen_height - top};
}

void send_key(Display* display, KeySym keysym) {
  const KeyCode code = XKeysymToKeycode(display, keysym);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  XFlush(display);
}

}  // namespace

int main(int argc, char** argv) {
  int keys = 60;
  int first = 1;
  if (argc > 2 && std::strcmp(argv[1], "--keys") == 0) {
    keys = std::atoi(argv[2]);
    first = 3;
  }
  if (argc <= first || keys <= 0) {
    std::fprintf(stderr, "usage: key_watch [--keys N] PROGRAM [ARGS...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "key_watch: cannot open the display\n");
    return 1;
  }
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
    std::fprintf(stderr, "key_watch: the X server has no XTEST extension\n");
    return 1;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const pid_t pid = spawn(argv + first);
  if (pid == 0) {
    return 1;
  }
  const Window shown = wait_for_map(display, pid);
  if (shown == None) {
    std::fprintf(stderr, "key_watch: %s ended without showing a window\n", argv[first]);
    return 1;
  }
  Area area = watch_window(display, shown);
  auto window = [&] {
    follow(display, shown, area);
    return area;
  };
  auto below = [&] { return window_and_below(display, window()); };

  std::vector<char> last = screen_pixels(display, below());
  settle(display, below, last, now_ms(), kStartSettledMs, 10000);
  XSetInputFocus(display, shown, RevertToPointerRoot, CurrentTime);
  last = screen_pixels(display, below());
  settle(display, below, last, now_ms(), kStartSettledMs, 10000);

  for (int i = 0; i < keys; ++i) {
    const bool letter = i % 2 == 0;
    const std::vector<char> before = screen_pixels(display, window());
    const double sent_at = now_ms();
    send_key(display, letter ? XK_a : XK_BackSpace);
    double echo_at = 0;
    for (double now = sent_at; now - sent_at < kEchoLimitMs; now = now_ms()) {
      if (screen_pixels(display, window()) != before) {
        echo_at = now_ms();
        break;
      }
      usleep(100);
    }
    // What changed while this first look was taken counts as changed with the echo.
    last = screen_pixels(display, below());
    const double settled_at = settle(display, below, last, echo_at > 0 ? echo_at : sent_at,
                                     kKeySettledMs, kSettleLimitMs);
    if (echo_at > 0) {
      std::printf("%s %.3f %.3f\n", letter ? "a" : "BackSpace", echo_at - sent_at,
                  settled_at - sent_at);
    } else {
      std::printf("%s - %.3f\n", letter ? "a" : "BackSpace", settled_at - sent_at);
    }
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  XCloseDisplay(display);
  return 0;
}
