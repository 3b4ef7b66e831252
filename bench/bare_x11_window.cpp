// The yardstick of bench/startup.sh: the least a program can do to show a window of the shell's
// size on X: open the display, make a window, map it, and fill it with one XPutImage when it is
// first exposed. Prints "painted NANOSECONDS" (CLOCK_REALTIME) after that put has been flushed.
//
//   bare_x11_window [--title TEXT] [--size WxH]
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

int main(int argc, char** argv) {
  const char* title = "Bare X11 window";
  unsigned width = 343, height = 113;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--title") == 0) {
      title = argv[i + 1];
    } else if (std::strcmp(argv[i], "--size") == 0) {
      std::sscanf(argv[i + 1], "%ux%u", &width, &height);
    }
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "bare_x11_window: cannot open the display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  Window window =
      XCreateSimpleWindow(display, RootWindow(display, screen), 40, 40, width, height, 0, 0, 0);
  XStoreName(display, window, title);
  XSelectInput(display, window, ExposureMask);
  XMapWindow(display, window);
  std::vector<unsigned> pixels(static_cast<std::size_t>(width) * height, 0xC0C0C0u);
  XImage* image = XCreateImage(display, DefaultVisual(display, screen),
                               static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap, 0,
                               reinterpret_cast<char*>(pixels.data()), width, height, 32, 0);
  GC gc = XCreateGC(display, window, 0, nullptr);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == Expose) {
      XPutImage(display, window, gc, image, 0, 0, 0, 0, width, height);
      XSync(display, False);
      timespec now{};
      clock_gettime(CLOCK_REALTIME, &now);
      std::printf("painted %lld\n",
                  static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
      std::fflush(stdout);
    }
  }
}
