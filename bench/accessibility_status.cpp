// The accessibility-status question the shell asks after its first present, against the session
// bus in DBUS_SESSION_BUS_ADDRESS (bench/accessibility.sh runs it on a private one, with and
// without an accessibility bus). Without a session bus it measures the no-bus answer alone.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "accessibility/bus_status.h"

namespace {

void StatusQuestion(benchmark::State& state) {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  bool wanted = false;
  for (auto _ : state) {
    auto status = platform::a11y::query_accessibility_status(address ? address : "", 1000);
    wanted = status && status->wanted();
    benchmark::DoNotOptimize(wanted);
  }
  state.SetLabel(address == nullptr ? "no session bus" : wanted ? "wanted" : "not wanted");
}
BENCHMARK(StatusQuestion)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
