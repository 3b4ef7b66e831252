// How long the open-file dialog takes to list a large directory through a filter of several
// patterns (what a user waits for on every directory change).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "commdlg/directory_listing.h"
#include "commdlg/file_filter.h"

namespace {

namespace fs = std::filesystem;

// Fills a temporary directory with empty files and a tenth as many subdirectories, then times
// list_directory on it. The directory lives as long as the benchmark function, so it is removed
// after the loop. If it cannot be made, root_ stays empty and the destructor removes nothing.
class LargeDirectory {
 public:
  explicit LargeDirectory(int files) {
    std::string pattern = (fs::temp_directory_path() / "listing-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      return;
    root_ = pattern;
    const char* extensions[] = {".exe", ".txt", ".COM", ".dat"};
    for (int i = 0; i < files; ++i) {
      // The unnamed stream closes at the end of the statement, so no descriptors pile up. With
      // 2000 files each extension gets 500.
      std::ofstream(root_ / ("file" + std::to_string(i) + extensions[i % 4]));
    }
    for (int i = 0; i < files / 10; ++i)
      fs::create_directory(root_ / ("dir" + std::to_string(i)));
  }
  ~LargeDirectory() {
    std::error_code error;
    if (!root_.empty())
      fs::remove_all(root_, error);
  }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

void BM_ListDirectory(benchmark::State& state) {
  const LargeDirectory directory(static_cast<int>(state.range(0)));
  const auto patterns = platform::commdlg::split_patterns("*.exe;*.com;*.pif");
  for (auto _ : state) {
    benchmark::DoNotOptimize(platform::commdlg::list_directory(directory.root(), patterns));
  }
  // Counts files only; the 200 subdirectories beside 2000 files are left out of the rate.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListDirectory)->Arg(100)->Arg(2000);

}  // namespace

BENCHMARK_MAIN();
