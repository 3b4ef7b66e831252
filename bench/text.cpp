// Text in the dialog face and beyond it: the face's short path, the cost of the first character
// it lacks (fontconfig's configuration, the sorted fonts, a font file opened, shaping), and lines
// laid out once the fonts are open.
#include <benchmark/benchmark.h>

#include <memory>

#include "gdi/gdi_state.h"
#include "gdi/text.h"

namespace {

using platform::gdi::Canvas;
using platform::gdi::GdiState;

constexpr char kLatin[] = "Quick Launch on Browse";
constexpr char kJapanese[] = "\u65e5\u672c\u8a9e";                                     // 日本語
constexpr char kArabic[] = "\u0633\u0644\u0627\u0645 \u0639\u0644\u064a\u0643\u0645";  // سلام عليكم

// One whole paint of `text` in a fresh GdiState: for a first character beyond the face, the font
// libraries start inside the timing.
void first_paint(benchmark::State& state, const char* text) {
  platform::Surface surface(200, 16);
  for (auto _ : state) {
    state.PauseTiming();
    auto gdi = std::make_unique<GdiState>();
    state.ResumeTiming();
    gdi->fonts().dialog_font().draw(Canvas::whole(surface), 0, 0, text, 0xFF000000u);
    state.PauseTiming();
    gdi.reset();
    state.ResumeTiming();
  }
}

void BM_FirstPaintLatin(benchmark::State& state) {
  first_paint(state, kLatin);
}
void BM_FirstPaintJapanese(benchmark::State& state) {
  first_paint(state, kJapanese);
}
void BM_FirstPaintArabic(benchmark::State& state) {
  first_paint(state, kArabic);
}

// A line laid out and drawn again, its fonts already open.
void repaint(benchmark::State& state, const char* text) {
  GdiState gdi;
  const platform::gdi::Font& font = gdi.fonts().dialog_font();
  platform::Surface surface(200, 16);
  font.draw(Canvas::whole(surface), 0, 0, text, 0xFF000000u);
  for (auto _ : state) {
    font.draw(Canvas::whole(surface), 0, 0, text, 0xFF000000u);
  }
}

void BM_RepaintLatin(benchmark::State& state) {
  repaint(state, kLatin);
}
void BM_RepaintJapanese(benchmark::State& state) {
  repaint(state, kJapanese);
}
void BM_RepaintArabic(benchmark::State& state) {
  repaint(state, kArabic);
}

}  // namespace

BENCHMARK(BM_FirstPaintLatin);
BENCHMARK(BM_FirstPaintJapanese)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FirstPaintArabic)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RepaintLatin);
BENCHMARK(BM_RepaintJapanese);
BENCHMARK(BM_RepaintArabic);
BENCHMARK_MAIN();
