// The settings-file functions against the raw cost of one atomic file replacement on the same
// disk: reads and writes on a small and a large file, and the writes the shell makes at close.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "kernel/profile_cache.h"
#include "platform/extensions.h"
#include "platform/kernel.h"

namespace fs = std::filesystem;

namespace {

// A private Windows directory beside the build, on the disk the tests use.
const fs::path& bench_home() {
  static const fs::path home = [] {
    std::string pattern = (fs::temp_directory_path() / "profile-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
    return fs::path(pattern);
  }();
  return home;
}

// A file of `lines` lines: sections of 20 keys each, the last section "Last" with key "target".
std::string file_of(int lines) {
  std::string bytes;
  int written = 0;
  for (int section = 0; written < lines - 2; ++section) {
    bytes += "[Section" + std::to_string(section) + "]\n";
    ++written;
    for (int key = 0; key < 19 && written < lines - 2; ++key, ++written) {
      bytes += "Key" + std::to_string(key) + "=value of key " + std::to_string(key) + "\n";
    }
  }
  return bytes + "[Last]\ntarget=0\n";
}

std::string prepare(int lines) {
  std::string name = "bench" + std::to_string(lines) + ".ini";
  std::ofstream(bench_home() / name, std::ios::binary | std::ios::trunc) << file_of(lines);
  return name;
}

void BM_Read(benchmark::State& state) {
  std::string name = prepare(static_cast<int>(state.range(0)));
  char buffer[260];
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        GetPrivateProfileString("Last", "target", "", buffer, sizeof buffer, name.c_str()));
  }
}
BENCHMARK(BM_Read)->Arg(20)->Arg(10000);

void BM_Write(benchmark::State& state) {
  std::string name = prepare(static_cast<int>(state.range(0)));
  int n = 0;
  for (auto _ : state) {
    if (!WritePrivateProfileString("Last", "target", (n++ % 2) != 0 ? "1" : "2", name.c_str())) {
      state.SkipWithError("write failed");
    }
  }
}
BENCHMARK(BM_Write)->Arg(20)->Arg(10000)->UseRealTime();

// The reads a start of the shell makes: its two preferences, the check that the list can be
// read, and Cmd0..Cmd19, on a settings file of `lines` lines. "parses" counts how often the
// file was read from disk and parsed, per start.
void BM_StartReads(benchmark::State& state) {
  std::string name = prepare(static_cast<int>(state.range(0)));
  char key[16];
  char value[260];
  std::uint64_t before = win16::profile::profile_cache().parses();
  for (auto _ : state) {
    // Another program rewrote the file since the last start.
    std::ofstream(bench_home() / name, std::ios::binary | std::ios::trunc)
        << file_of(static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(GetPrivateProfileInt("Preferences", "3DControls", 1, name.c_str()));
    benchmark::DoNotOptimize(GetPrivateProfileInt("Preferences", "QuickLaunch", 1, name.c_str()));
    benchmark::DoNotOptimize(IsPrivateProfileReadable(name.c_str()));
    for (int i = 0; i < 20; ++i) {
      std::snprintf(key, sizeof key, "Cmd%d", i);
      benchmark::DoNotOptimize(
          GetPrivateProfileString("MRUCommands", key, "", value, sizeof value, name.c_str()));
    }
  }
  state.counters["parses"] =
      benchmark::Counter(static_cast<double>(win16::profile::profile_cache().parses() - before),
                         benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartReads)->Arg(20)->Arg(10000)->UseRealTime();

// What the shell does at close with a full list: Cmd0..Cmd19 written, then Cmd20 read to decide
// whether it must be blanked. `changed`: a new command came to the top, so every key changes.
// `batched`: as the shell saves, all of it in one batch and one replacement of the file.
void close_sequence(benchmark::State& state, bool changed, bool batched = false) {
  std::ofstream(bench_home() / "nebbo.ini", std::ios::trunc)
      << "[Preferences]\n3DControls=1\nQuickLaunch=1\n";
  int run = 0;
  char key[16];
  char value[260];
  for (auto _ : state) {
    if (batched && !BeginPrivateProfileBatch("NEBBO.INI")) {
      state.SkipWithError("no batch");
    }
    for (int i = 0; i < 20; ++i) {
      std::snprintf(key, sizeof key, "Cmd%d", i);
      std::snprintf(value, sizeof value, "command number %d.exe", changed ? run + i : i);
      if (!WritePrivateProfileString("MRUCommands", key, value, "NEBBO.INI")) {
        state.SkipWithError("write failed");
      }
    }
    benchmark::DoNotOptimize(
        GetPrivateProfileString("MRUCommands", "Cmd20", "*", value, sizeof value, "NEBBO.INI"));
    if (batched && !EndPrivateProfileBatch("NEBBO.INI", TRUE)) {
      state.SkipWithError("batch write failed");
    }
    ++run;
  }
}
void BM_CloseSequenceChanged(benchmark::State& state) {
  close_sequence(state, true);
}
void BM_CloseSequenceUnchanged(benchmark::State& state) {
  close_sequence(state, false);
}
void BM_CloseSequenceBatched(benchmark::State& state) {
  close_sequence(state, true, true);
}
BENCHMARK(BM_CloseSequenceChanged)->UseRealTime();
BENCHMARK(BM_CloseSequenceBatched)->UseRealTime();
BENCHMARK(BM_CloseSequenceUnchanged)->UseRealTime();

// The floor under a write: the same bytes written to a file beside it, flushed and renamed over.
void BM_RawAtomicReplace(benchmark::State& state) {
  std::string name = prepare(static_cast<int>(state.range(0)));
  std::string bytes = file_of(static_cast<int>(state.range(0)));
  std::string path = (bench_home() / name).string();
  std::string temporary = path + ".raw";
  for (auto _ : state) {
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0 &&
              write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
              fsync(fd) == 0;
    ok = fd >= 0 && close(fd) == 0 && ok && rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
      state.SkipWithError("raw replace failed");
    }
  }
}
BENCHMARK(BM_RawAtomicReplace)->Arg(20)->Arg(10000)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench_home();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove_all(bench_home(), ignored);
  return 0;
}
