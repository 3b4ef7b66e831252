// startup_watch: starts a program and times its first window from outside, the same way for any
// program. From just before the spawn to:
//   - mapped: the window mapped (MapNotify on the root window);
//   - first pixels: the window's part of the screen no longer all black (polled);
//   - ready: the last change of those pixels before they stayed the same for 500 ms (polled): the
//     look the user starts typing into, for most programs the focused one with its caret;
// then its peak resident memory once the pixels have settled. Needs a screen without a window
// manager, whose root window is black.
//
//   startup_watch PROGRAM [ARGS...]
//
// Prints "mapped_ms first_pixels_ms ready_ms peak_rss_kb" on one line, then ends the program.
#include <signal.h>

#include "support/screen_watch.h"

using namespace screen_watch;

namespace {

constexpr double kSettledMs = 500;
// A program whose pixels never settle (an animation) counts as ready at its last change before
// this, so the run still ends.
constexpr double kWatchLimitMs = 10000;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: startup_watch PROGRAM [ARGS...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "startup_watch: cannot open the display\n");
    return 1;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const double start = now_ms();
  const pid_t pid = spawn(argv + 1);
  if (pid == 0) {
    return 1;
  }
  const Window shown = wait_for_map(display, pid);
  if (shown == None) {
    std::fprintf(stderr, "startup_watch: %s ended without showing a window\n", argv[1]);
    return 1;
  }
  const double mapped_at = now_ms();
  Area area = watch_window(display, shown);
  auto where = [&] {
    follow(display, shown, area);
    return area;
  };

  std::vector<char> last = screen_pixels(display, where());
  while (!any_lit(last)) {
    usleep(200);
    last = screen_pixels(display, where());
  }
  const double first_pixels_at = now_ms();
  const double ready_at = settle(display, where, last, first_pixels_at, kSettledMs,
                                 kWatchLimitMs - (first_pixels_at - start));
  const long rss = peak_rss_kb(pid);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  std::printf("%.3f %.3f %.3f %ld\n", mapped_at - start, first_pixels_at - start, ready_at - start,
              rss);
  XCloseDisplay(display);
  return 0;
}
