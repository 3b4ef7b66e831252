// One screenshot of a screen encoded as PNG; one full repaint of a 300 x 60 window as the shell's
// main window draws: frame and caption, the command field, two 24 x 22 picture-button faces copied
// from memory DCs, and a line of text.
#include <benchmark/benchmark.h>

#include "gdi/gdi_state.h"
#include "gdi/painter.h"
#include "gdi/png_writer.h"
#include "platform/gdi.h"
#include "platform/styles.h"

namespace {

using platform::Look;
using platform::Rect;
using platform::Surface;
using platform::gdi::Canvas;

// Paints into a Surface in memory. Painter, metrics and button faces are made before the loop, so
// a pass times the drawing and the DCs it creates, and the two looks run the same steps.
void repaint(benchmark::State& state, Look look) {
  platform::gdi::GdiState gdi;
  const platform::gdi::Painter& painter = platform::gdi::painter(look);
  Surface window(300, 60);
  const Canvas whole = Canvas::whole(window);
  const platform::gdi::FrameMetrics metrics;
  const HBITMAP faces[2] = {gdi.create_bitmap(Surface(24, 22, 0xFF808080u)),
                            gdi.create_bitmap(Surface(24, 22, 0xFF404040u))};
  for (auto _ : state) {
    const Rect client = painter.window_frame(whole, window.bounds(),
                                             WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                             "RiverOduzu", true, {}, metrics);
    platform::gdi::fill_rect(whole, client, painter.dialog_background());
    // What is drawn through this canvas is placed relative to the client area that window_frame
    // left inside the frame.
    const Canvas c = whole.sub(client);
    const Rect field = painter.field_border(c, {4, 6, 200, 26}, {});
    platform::gdi::fill_rect(c, field, painter.window_background());
    HDC dc = gdi.create_window_dc(c);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, field.left + 2, field.top + 2, "game.exe -fullscreen", -1);
    for (int i = 0; i < 2; ++i) {
      // The faces span 220 to 244 and 245 to 269; right edges are exclusive, so one pixel column
      // stays free between them. Each is 24 x 22, the size of its bitmap.
      RECT item{220 + i * 25, 5, 244 + i * 25, 27};
      FillRect(dc, &item, HBRUSH(GetStockObject(WHITE_BRUSH)));
      HDC memory = CreateCompatibleDC(nullptr);
      HGDIOBJ old = SelectObject(memory, faces[i]);
      BitBlt(dc, item.left, item.top, 24, 22, memory, 0, 0, SRCCOPY);
      // The face must leave the memory DC before the DC goes: the next pass selects it again, and
      // a bitmap still selected cannot be deleted.
      SelectObject(memory, old);
      DeleteDC(memory);
    }
    gdi.release_window_dc(dc);
    benchmark::DoNotOptimize(window.data());
  }
  DeleteObject(faces[0]);
  DeleteObject(faces[1]);
}

void BM_MainWindowRepaintFlat(benchmark::State& state) {
  repaint(state, Look::flat);
}
void BM_MainWindowRepaint3D(benchmark::State& state) {
  repaint(state, Look::three_d);
}

void BM_DialogFontTextWidth(benchmark::State& state) {
  platform::gdi::GdiState gdi;
  const platform::gdi::Font& font = gdi.fonts().dialog_font();
  for (auto _ : state) {
    // The width is otherwise unused; DoNotOptimize keeps the compiler from dropping the call.
    benchmark::DoNotOptimize(font.text_width("Smart shell for NEBBO application"));
  }
}

// A screenshot of a 640 x 480 screen: the desktop colour with a dialog's worth of detail.
void BM_ScreenshotEncode(benchmark::State& state) {
  Surface screen(640, 480, 0xFF008080u);
  for (int y = 100; y < 300; ++y) {
    for (int x = 50; x < 400; ++x) {
      // Black falls on every eleventh pixel of a row: in row 100 at x = 53 (371 + 300 = 671 = 61 *
      // 11), then 64. The next row is shifted, so the encoder meets more than flat colour.
      screen.set(x, y, (x * 7 + y * 3) % 11 == 0 ? 0xFF000000u : 0xFFFFFFFFu);
    }
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = platform::gdi::encode_png(screen).size();
    benchmark::DoNotOptimize(bytes);
  }
  // The screen never changes between passes, so the last size is that of one screenshot, not a
  // sum.
  state.counters["png_bytes"] = static_cast<double>(bytes);
}

}  // namespace

// Benchmarks run in the order they are registered, so the screenshot comes first although it is
// defined last.
BENCHMARK(BM_ScreenshotEncode);
BENCHMARK(BM_MainWindowRepaintFlat);
BENCHMARK(BM_MainWindowRepaint3D);
BENCHMARK(BM_DialogFontTextWidth);
BENCHMARK_MAIN();
