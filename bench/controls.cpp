// The cost of the built-in controls' busiest paths: a typed character in an edit field (with its
// scrolling), repainting a full field, the recent-list update on a 20-item combo box, and
// repainting a list box scrolled into 1000 items.
#include <benchmark/benchmark.h>

#include <string>

#include "display/headless/headless_display.h"
#include "platform/win16.h"
#include "system/system.h"

namespace {

// A popup without a parent, visible from creation. The caller destroys it while its System still
// exists.
HWND make_window(const char* class_name, DWORD style, int width, int height) {
  return CreateWindow(class_name, "", WS_POPUP | WS_VISIBLE | style, 0, 0, width, height, HWND(),
                      HMENU(), HINSTANCE(), nullptr);
}

void repaint_now(HWND hwnd) {
  // UpdateWindow paints only what is invalid, so without this line later passes would have nothing
  // to paint.
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
}

void BM_EditTypedCharacter(benchmark::State& state) {
  platform::System system(std::make_unique<platform::HeadlessDisplay>());
  HWND edit = make_window("edit", WS_BORDER | ES_AUTOHSCROLL, 120, 22);
  SetFocus(edit);
  int typed = 0;
  for (auto _ : state) {
    SendMessage(edit, WM_CHAR, 'a' + typed % 26, 1);
    if (++typed == 200) {
      // Emptying the field after 200 characters, untimed, keeps the cost of a key independent of
      // the number of passes.
      state.PauseTiming();
      SetWindowText(edit, "");
      typed = 0;
      state.ResumeTiming();
    }
  }
  DestroyWindow(edit);
}
BENCHMARK(BM_EditTypedCharacter);

void BM_EditRepaint200Characters(benchmark::State& state) {
  platform::System system(std::make_unique<platform::HeadlessDisplay>());
  HWND edit = make_window("edit", WS_BORDER | ES_AUTOHSCROLL, 120, 22);
  SetFocus(edit);
  SetWindowText(edit, std::string(200, 'w').c_str());
  // In the 16-bit form the low word is the start and the high word the end: character 150 to the
  // end of the text.
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(150, 0xFFFF));
  for (auto _ : state)
    repaint_now(edit);
  DestroyWindow(edit);
}
BENCHMARK(BM_EditRepaint200Characters);

void BM_ComboRecentListUpdate(benchmark::State& state) {
  platform::System system(std::make_unique<platform::HeadlessDisplay>());
  HWND combo = make_window("combobox", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL, 160, 150);
  for (int i = 0; i < 20; ++i) {
    std::string text = "c:\\games\\command" + std::to_string(i) + ".exe";
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  int n = 0;
  for (auto _ : state) {
    // 25 names rotate through 20 places. Passes 0 to 19 find their command; from pass 20 on each
    // lookup misses, because a name has dropped off the end before its turn returns.
    std::string text = "c:\\games\\command" + std::to_string(n++ % 25) + ".exe";
    auto command = reinterpret_cast<LPARAM>(text.c_str());
    LRESULT found = SendMessage(combo, CB_FINDSTRINGEXACT, 0, command);
    SendMessage(combo, CB_INSERTSTRING, 0, command);
    // The insertion at 0 pushed the older copy down by one: found at 3, it is now at 4.
    if (found != CB_ERR)
      SendMessage(combo, CB_DELETESTRING, static_cast<WPARAM>(found + 1), 0);
    // After a miss the list holds 21 items and index 20 is the oldest. After a hit it holds 20, so
    // this deletes nothing.
    SendMessage(combo, CB_DELETESTRING, 20, 0);
  }
  DestroyWindow(combo);
}
BENCHMARK(BM_ComboRecentListUpdate);

void BM_ListBoxRepaint1000Items(benchmark::State& state) {
  platform::System system(std::make_unique<platform::HeadlessDisplay>());
  HWND list = make_window("listbox", WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 140, 200);
  for (int i = 0; i < 1000; ++i) {
    std::string text = "file" + std::to_string(i) + ".exe";
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  // Selecting item 500 scrolls it into view, so the repaints start deep in the list.
  SendMessage(list, LB_SETCURSEL, 500, 0);
  for (auto _ : state)
    repaint_now(list);
  DestroyWindow(list);
}
BENCHMARK(BM_ListBoxRepaint1000Items);

}  // namespace

BENCHMARK_MAIN();
