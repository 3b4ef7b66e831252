// Key to painted suggestions in the shell on the headless display, with a full recent list: typing
// and deleting at the end of a path into a directory of 100 000 files (read in part, then from the
// cache; most keys show 10 000 rows), and a plain word in a current directory that large. Each
// benchmark times 100 keys one by one and reports their median and worst as counters
// (milliseconds).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win16.h"
#include "shell/shell.h"
#include "support/session.h"

namespace {

namespace fs = std::filesystem;
constexpr int kFiles = 100000;
constexpr int kKeys = 100;

// A directory of kFiles empty files, made once for the whole run and removed at its end.
class HugeDirectory {
 public:
  HugeDirectory() {
    char pattern[] = "/tmp/riveroduzu-bench-XXXXXX";
    root_ = ::mkdtemp(pattern);
    fs::create_directories(path());
    for (int i = 0; i < kFiles; ++i) {
      std::string name = path() + "/file" + std::to_string(i) + ".dat";
      int fd = ::open(name.c_str(), O_CREAT | O_WRONLY, 0644);
      if (fd >= 0)
        ::close(fd);
    }
  }
  ~HugeDirectory() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  HugeDirectory(const HugeDirectory&) = delete;
  HugeDirectory& operator=(const HugeDirectory&) = delete;
  std::string path() const { return (root_ / "huge").string(); }

 private:
  fs::path root_;
};

const HugeDirectory& huge_directory() {
  static const HugeDirectory directory;
  return directory;
}

// Twenty commands, half of them starting like the typed path.
std::string full_recent_list(const std::string& prefix) {
  std::string bytes = "[MRUCommands]\n";
  for (int i = 0; i < 20; ++i) {
    std::string command =
        i % 2 ? prefix + "recent" + std::to_string(i) : "other" + std::to_string(i);
    bytes += "Cmd" + std::to_string(i) + "=" + command + "\n";
  }
  return bytes;
}

// After the first keys, a name's next letter, a digit, and both deleted again: three keys in four
// leave every file of the directory matching, the fourth a ninth of them.
std::vector<unsigned> key_pattern(const std::string& first_typed) {
  std::vector<unsigned> keys(first_typed.begin(), first_typed.end());
  const unsigned repeated[] = {'e', '1', VK_BACK, VK_BACK};
  while (keys.size() < kKeys) {
    for (unsigned key : repeated)
      keys.push_back(key);
  }
  keys.resize(kKeys);
  return keys;
}

void time_keys(benchmark::State& state, const std::string& directory, const std::string& start,
               const std::string& first_typed) {
  testing_support::Session session;
  fs::path saved = fs::current_path();
  fs::current_path(directory);
  session.write_config("nebbo.ini", full_recent_list(start + first_typed));
  session.start(WinMain, ApplicationModule());
  HWND main = session.find_window("Nebbo Shell");
  session.click(GetWindow(GetDlgItem(main, IDC_COMMAND), GW_CHILD), 2, 2);
  session.type(start);
  std::vector<unsigned> keys = key_pattern(first_typed);
  std::vector<double> milliseconds;
  std::size_t next = 0;
  for (auto _ : state) {
    unsigned key = keys[next++ % keys.size()];
    auto began = std::chrono::steady_clock::now();
    if (key == VK_BACK) {
      session.key(VK_BACK);
    } else {
      session.type(std::string(1, static_cast<char>(key)));
    }
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - began;
    milliseconds.push_back(took.count());
    state.SetIterationTime(took.count() / 1000.0);
  }
  session.key(VK_F4, static_cast<unsigned>(platform::Modifier::alt));
  fs::current_path(saved);
  std::sort(milliseconds.begin(), milliseconds.end());
  state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
  state.counters["worst_ms"] = milliseconds.back();
}

// The first timed key is the '/' that enters the directory, so its reading is among the 100.
void BM_KeyToSuggestionsInAHugeDirectory(benchmark::State& state) {
  const std::string& directory = huge_directory().path();
  time_keys(state, fs::temp_directory_path().string(), "run " + directory, "/fil");
}
BENCHMARK(BM_KeyToSuggestionsInAHugeDirectory)
    ->Iterations(kKeys)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_KeyToSuggestionsForAWordInAHugeCurrentDirectory(benchmark::State& state) {
  time_keys(state, huge_directory().path(), "", "fil");
}
BENCHMARK(BM_KeyToSuggestionsForAWordInAHugeCurrentDirectory)
    ->Iterations(kKeys)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
