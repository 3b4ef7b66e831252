// The cost of a present of the shell's main window (254 x 62 logical pixels) on the X server at
// scales 1, 2 and 3: the blocks written into the window's image, that image sent by XPutImage and
// the server's answer awaited; the whole window (a new frame), and the part a key in the command
// box repaints. Needs an X display (bench/scale.sh starts one).
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "display/scale.h"
#include "display/x11/connection.h"
#include "display/x11/visual.h"
#include "display/x11/window_image.h"

namespace {

using platform::Rect;
using platform::Surface;
using platform::x11::Connection;
using platform::x11::VisualChoice;
using platform::x11::WindowImage;

constexpr int kMainWidth = 254;
constexpr int kMainHeight = 62;

// The main window's size, with a pattern of the classic greys and navy on it.
Surface main_window_pixels() {
  Surface pixels(kMainWidth, kMainHeight);
  for (int y = 0; y < kMainHeight; ++y) {
    for (int x = 0; x < kMainWidth; ++x) {
      pixels.set(x, y, y < 19 ? 0xFF000080u : ((x + y) % 7 == 0 ? 0xFF000000u : 0xFFC0C0C0u));
    }
  }
  return pixels;
}

// An X window of the main window's size at a scale, mapped, on a connection of its own, with the
// main window's pixels and the window's image.
struct ScaledWindow {
  explicit ScaledWindow(int scale) : scale(scale) {
    std::string error;
    connection = Connection::open("bench_x11_present", &error);
    if (!connection) {
      return;
    }
    ::Display* display = connection->display();
    visual = platform::x11::choose_visual(display, connection->screen(), &error);
    if (!visual) {
      return;
    }
    XSetWindowAttributes attributes{};
    attributes.colormap = visual->colormap;
    attributes.override_redirect = True;
    xid = XCreateWindow(display, connection->root(), 0, 0, kMainWidth * scale, kMainHeight * scale,
                        0, visual->depth, InputOutput, visual->visual,
                        CWColormap | CWOverrideRedirect, &attributes);
    XMapWindow(display, xid);
    gc = XCreateGC(display, xid, 0, nullptr);
    XSync(display, False);
    image.emplace(display, *visual);
  }
  ~ScaledWindow() {
    image.reset();
    if (gc != nullptr) {
      XFreeGC(connection->display(), gc);
    }
    if (xid != None) {
      XDestroyWindow(connection->display(), xid);
      XSync(connection->display(), False);
    }
  }
  ScaledWindow(const ScaledWindow&) = delete;
  ScaledWindow& operator=(const ScaledWindow&) = delete;

  int scale;
  std::unique_ptr<Connection> connection;
  std::optional<VisualChoice> visual;
  ::Window xid = None;
  GC gc = nullptr;
  const Surface pixels = main_window_pixels();
  std::optional<WindowImage> image;
};

// The window at the benchmark's scale; nothing, with the benchmark skipped, without a display.
std::unique_ptr<ScaledWindow> window_for(benchmark::State& state) {
  auto window = std::make_unique<ScaledWindow>(static_cast<int>(state.range(0)));
  if (!window->image) {
    state.SkipWithError("no X display (DISPLAY) to present on");
    return nullptr;
  }
  return window;
}

// Presents `part` (logical pixels) of the window as the X11 back end does: its blocks written into
// the image, that part sent, the server's answer awaited.
void present_part(benchmark::State& state, const Rect& part) {
  const std::unique_ptr<ScaledWindow> window = window_for(state);
  if (!window) {
    return;
  }
  window->image->update(window->pixels, window->pixels.bounds(), window->scale);
  const Rect device = platform::scale_rect(part, window->scale);
  for (auto _ : state) {
    window->image->update(window->pixels, part, window->scale);
    window->image->put(window->xid, window->gc, device);
    XSync(window->connection->display(), False);
  }
}

void BM_FullPresentOfTheMainWindow(benchmark::State& state) {
  present_part(state, Rect{0, 0, kMainWidth, kMainHeight});
}
BENCHMARK(BM_FullPresentOfTheMainWindow)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// A key in the command box: the paint pass repaints the box's edit (142 x 17 logical pixels) and
// presents that part alone.
void BM_PresentOfAKeyInTheCommandBox(benchmark::State& state) {
  present_part(state, Rect{10, 29, 152, 46});
}
BENCHMARK(BM_PresentOfAKeyInTheCommandBox)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// The part of it done in the process: the logical pixels written into the image as blocks.
void BM_ScaleTheMainWindow(benchmark::State& state) {
  const std::unique_ptr<ScaledWindow> window = window_for(state);
  if (!window) {
    return;
  }
  for (auto _ : state) {
    window->image->update(window->pixels, window->pixels.bounds(), window->scale);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScaleTheMainWindow)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
