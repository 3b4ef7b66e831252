// The cost of a sent message and of repainting a whole 300 x 60 dialog.
#include <benchmark/benchmark.h>

#include "display/headless/headless_display.h"
#include "platform/win16.h"
#include "system/system.h"
#include "user/paint.h"
#include "user/window_manager.h"

namespace {

// Answering WM_USER with wParam + 1 lets the benchmark feed each result into the next send; other
// messages, those of creation and destruction included, get the default handling.
LRESULT CALLBACK counting_procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return message == WM_USER ? wParam + 1 : DefWindowProc(hwnd, message, wParam, lParam);
}

// TRUE only for WM_INITDIALOG; every other message is reported as unhandled and so left to the
// dialog's default handling.
BOOL CALLBACK plain_dialog(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG;
}

void BM_SendMessage(benchmark::State& state) {
  platform::System system(std::make_unique<platform::HeadlessDisplay>());
  WNDCLASS wc;
  wc.lpfnWndProc = counting_procedure;
  wc.lpszClassName = "counter";
  RegisterClass(&wc);
  HWND hwnd =
      CreateWindow("counter", "", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
  WPARAM n = 0;
  for (auto _ : state) {
    // Each answer is the next wParam (0 gives 1, 1 gives 2), so every send depends on the one
    // before it.
    n = static_cast<WPARAM>(SendMessage(hwnd, WM_USER, n, 0));
    benchmark::DoNotOptimize(n);
  }
  DestroyWindow(hwnd);
}
BENCHMARK(BM_SendMessage);

const win16::DialogItemTemplate kItems[] = {
    {"static", -1, "Command:", 4, 4, 40, 10, WS_CHILD | WS_VISIBLE},
    {"button", 1, "OK", 150, 4, 40, 14, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON},
    {"button", 2, "Cancel", 150, 20, 40, 14, WS_CHILD | WS_VISIBLE},
};
const win16::DialogTemplate kDialog{
    1,         WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_SETFONT,
    0,         0,
    200,       30,
    "Repaint", "MS Sans Serif",
    8,         kItems};

void BM_RepaintDialog300x60(benchmark::State& state) {
  platform::System system(std::make_unique<platform::HeadlessDisplay>());
  FARPROC procedure = MakeProcInstance(plain_dialog, HINSTANCE());
  HWND dialog = platform::create_dialog_indirect(HINSTANCE(), kDialog, HWND(), procedure);
  if (!dialog) {
    state.SkipWithError("the dialog could not be made");
    return;
  }
  // The template's 200 x 30 is in dialog units, which depend on the font; this fixes the measured
  // size in pixels.
  MoveWindow(dialog, 0, 0, 300, 60, TRUE);
  platform::Window* top = platform::window(dialog);
  for (auto _ : state) {
    // The frame has a mark of its own beside the invalid area, so both are set again before each
    // pass to have the whole dialog painted.
    top->frame_dirty = true;
    InvalidateRect(dialog, nullptr, TRUE);
    platform::paint_all();
  }
  DestroyWindow(dialog);
  // Freed only after DestroyWindow, because the dialog can still call its procedure while it is
  // being destroyed.
  FreeProcInstance(procedure);
}
BENCHMARK(BM_RepaintDialog300x60);

}  // namespace

BENCHMARK_MAIN();
