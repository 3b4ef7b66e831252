// startup_watch: starts a program and times its first window from outside, the same way for any
// program: from just before the spawn to the window mapped (MapNotify on the root window) and to
// its first pixels on the screen (the window's part of the screen no longer all black, polled),
// then its peak resident memory half a second after that. Needs a screen without a window
// manager, whose root window is black.
//
//   startup_watch PROGRAM [ARGS...]
//
// Prints "mapped_ms painted_ms peak_rss_kb" on one line, then ends the program.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

extern char** environ;

namespace {

double now_ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

bool shows_pixels(Display* display, Window root, const XWindowAttributes& window) {
  XImage* image = XGetImage(display, root, window.x, window.y, static_cast<unsigned>(window.width),
                            static_cast<unsigned>(window.height), AllPlanes, ZPixmap);
  if (image == nullptr) {
    return false;
  }
  bool found = false;
  for (int y = 0; y < image->height && !found; y += 2) {
    for (int x = 0; x < image->width && !found; x += 2) {
      found = XGetPixel(image, x, y) != 0;
    }
  }
  XDestroyImage(image);
  return found;
}

long peak_rss_kb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) {
      return std::stol(line.substr(6));
    }
  }
  return -1;
}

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
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  // What the program prints is not ours to read.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const double start = now_ms();
  if (posix_spawnp(&pid, argv[1], &actions, nullptr, argv + 1, environ) != 0) {
    std::perror("startup_watch: spawn");
    return 1;
  }
  Window shown = None;
  double mapped_at = 0;
  while (shown == None) {
    if (XPending(display) == 0) {
      if (waitpid(pid, nullptr, WNOHANG) == pid) {
        std::fprintf(stderr, "startup_watch: %s ended without showing a window\n", argv[1]);
        return 1;
      }
      pollfd x{ConnectionNumber(display), POLLIN, 0};
      poll(&x, 1, 10);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify && event.xmap.event == root) {
      shown = event.xmap.window;
      mapped_at = now_ms();
    }
  }
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, shown, &attributes);
  while (!shows_pixels(display, root, attributes)) {
    usleep(200);
  }
  const double painted_at = now_ms();
  usleep(500 * 1000);
  const long rss = peak_rss_kb(pid);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  std::printf("%.3f %.3f %ld\n", mapped_at - start, painted_at - start, rss);
  XCloseDisplay(display);
  return 0;
}
