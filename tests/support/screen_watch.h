// What the watchers that look at a program from outside share (bench/startup_watch,
// bench/key_watch, tests/e2e/frame_watch): starting a program with its output thrown away, waiting
// for its first window to be mapped, and reading the screen where that window is, the same way for
// any program. The screen must have no window manager, so windows stand where they ask and the
// root window's coordinates are theirs.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace screen_watch {

inline double now_ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

struct Area {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The screen's pixels in `area`, as the server holds them (the root window shows whatever the
// program's windows inside it hold); empty when they cannot be read.
inline std::vector<char> screen_pixels(Display* display, const Area& area) {
  std::vector<char> pixels;
  XImage* image = XGetImage(display, DefaultRootWindow(display), area.x, area.y,
                            static_cast<unsigned>(area.width), static_cast<unsigned>(area.height),
                            AllPlanes, ZPixmap);
  if (image == nullptr) {
    return pixels;
  }
  pixels.assign(image->data, image->data + static_cast<std::size_t>(image->bytes_per_line) *
                                               static_cast<std::size_t>(image->height));
  XDestroyImage(image);
  return pixels;
}

inline bool any_lit(const std::vector<char>& pixels) {
  for (char byte : pixels) {
    if (byte != 0) {
      return true;
    }
  }
  return false;
}

inline long peak_rss_kb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) {
      return std::stol(line.substr(6));
    }
  }
  return -1;
}

// Starts argv[0] with its standard output thrown away; 0 when it could not be started.
inline pid_t spawn(char** argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(failed));
    return 0;
  }
  return pid;
}

// The first top-level window mapped after the call that selected SubstructureNotify on the root,
// or None when the program ended first.
inline Window wait_for_map(Display* display, pid_t pid) {
  const Window root = DefaultRootWindow(display);
  for (;;) {
    if (XPending(display) == 0) {
      if (waitpid(pid, nullptr, WNOHANG) == pid) {
        return None;
      }
      pollfd x{ConnectionNumber(display), POLLIN, 0};
      poll(&x, 1, 10);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify && event.xmap.event == root) {
      return event.xmap.window;
    }
  }
}

// Where `window` stands on the screen; it is followed from here on with follow().
inline Area watch_window(Display* display, Window window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  XSelectInput(display, window, StructureNotifyMask);
  return Area{attributes.x, attributes.y, attributes.width, attributes.height};
}

// The window's place as its ConfigureNotify events have moved it since.
inline void follow(Display* display, Window window, Area& area) {
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == ConfigureNotify && event.xconfigure.window == window) {
      area = Area{event.xconfigure.x, event.xconfigure.y, event.xconfigure.width,
                  event.xconfigure.height};
    }
  }
}

// Polls the screen in `area` (recomputed by `where` before each look) until it has stayed the
// same for `quiet_ms`, or until `limit_ms` have passed since `since`; returns when it last changed
// (`since` when it never did). `last` holds the pixels seen last, before and after; `changed`, when
// given, hears of each change once `last` holds it.
template <typename Where>
double settle(Display* display, Where where, std::vector<char>& last, double since, double quiet_ms,
              double limit_ms, const std::function<void()>& changed = nullptr) {
  double changed_at = since;
  for (double now = now_ms(); now - changed_at < quiet_ms && now - since < limit_ms;
       now = now_ms()) {
    usleep(200);
    std::vector<char> pixels = screen_pixels(display, where());
    if (pixels != last) {
      changed_at = now_ms();
      last.swap(pixels);
      if (changed) {
        changed();
      }
    }
  }
  return changed_at;
}

}  // namespace screen_watch
