// The shell on the headless display: a whole start and close with a full recent list, and one
// confirmed command going to the top of a full list.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/win16.h"
#include "shell/shell.h"
#include "support/session.h"

namespace {

std::string full_recent_list() {
  std::string bytes = "[MRUCommands]\n";
  for (int i = 0; i < 20; ++i) {
    bytes += "Cmd" + std::to_string(i) + "=program-" + std::to_string(i) + ".exe\n";
  }
  return bytes;
}

void BM_StartAndCloseWithTwentyCommands(benchmark::State& state) {
  testing_support::Session session;
  for (auto _ : state) {
    session.write_config("nebbo.ini", full_recent_list());
    session.start(WinMain, ApplicationModule());
    session.key(VK_F4, static_cast<unsigned>(platform::Modifier::alt));
    if (session.running()) {
      state.SkipWithError("the shell did not close");
      break;
    }
  }
}
BENCHMARK(BM_StartAndCloseWithTwentyCommands)->Unit(benchmark::kMillisecond);

void BM_ConfirmedCommandInAFullList(benchmark::State& state) {
  testing_support::Session session;
  session.write_config("nebbo.ini", full_recent_list());
  session.start(WinMain, ApplicationModule());
  HWND main = session.find_window("Nebbo Shell");
  UINT status = RegisterWindowMessage("NebboMessage");
  for (auto _ : state) {
    PostMessage(main, status, 32, 0);
    session.idle();
  }
  session.key(VK_F4, static_cast<unsigned>(platform::Modifier::alt));
}
BENCHMARK(BM_ConfirmedCommandInAFullList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
