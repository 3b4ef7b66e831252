// The suggestions' directory reading: its time limit, what it leaves out, and the cache that reads
// a directory once per completion word.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "autocomplete/directory_cache.h"

namespace {

namespace fs = std::filesystem;
using platform::autocomplete::DirectoryCache;
using platform::autocomplete::DirectoryContents;
using platform::autocomplete::read_directory;
using platform::autocomplete::ReadLimits;

// Each test gets its own directory, because the test library builds a new fixture object per test.
class DirectoryReading : public ::testing::Test {
 protected:
  DirectoryReading() {
    // mkdtemp writes the chosen name over the six X characters, so this must be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/riveroduzu-dir-XXXXXX";
    dir_ = ::mkdtemp(pattern);
  }
  ~DirectoryReading() override {
    // The overload with an error code reports failure without throwing, which in a destructor
    // would end the program.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  // The temporary stream closes at the end of the statement, so the file is on disk before the
  // next step reads the directory.
  void touch(const std::string& name) { std::ofstream(dir_ / name) << "x"; }
  static std::vector<std::string> names(const DirectoryContents& contents) {
    std::vector<std::string> result;
    for (const auto& entry : contents.entries)
      result.push_back(entry.name + (entry.directory ? "/" : ""));
    return result;
  }
  fs::path dir_;
};

TEST_F(DirectoryReading, NoTimeLeftStopsTheReadingAndSaysSo) {
  for (int i = 0; i < 500; ++i)
    touch("f" + std::to_string(i));
  DirectoryContents contents = read_directory(dir_.string(), ReadLimits{10000, {}});
  EXPECT_FALSE(contents.complete);
  EXPECT_LT(contents.entries.size(), 500u);
}

TEST_F(DirectoryReading, SortsWithoutCaseMarksDirectoriesAndLeavesOutWhatABoxCannotHold) {
  touch("beta");
  touch("Alpha");
  touch("alpha");
  touch("line\nbreak");
  fs::create_directory(dir_ / "Gamma");
  // A link to a directory has to be listed as a directory, hence "link/" below.
  fs::create_directory_symlink(dir_ / "Gamma", dir_ / "link");
  DirectoryContents contents = read_directory(dir_.string(), {});
  EXPECT_TRUE(contents.complete);
  // Plain byte order would put "Gamma" before "alpha". Names equal but for case still have a fixed
  // order, "Alpha" first. The name with a line break is missing, yet the reading counts as
  // complete.
  EXPECT_EQ(names(contents),
            (std::vector<std::string>{"Alpha", "alpha", "beta", "Gamma/", "link/"}));
}

TEST_F(DirectoryReading, TheCacheReadsAgainOnlyForANewDirectoryOrWord) {
  touch("a");
  DirectoryCache cache;
  EXPECT_EQ(names(cache.contents(dir_.string(), 0)), (std::vector<std::string>{"a"}));
  touch("b");
  EXPECT_EQ(names(cache.contents(dir_.string(), 0)), (std::vector<std::string>{"a"}))
      << "the same word in the same directory is not read again";
  EXPECT_EQ(names(cache.contents(dir_.string(), 4)), (std::vector<std::string>{"a", "b"}));
  touch("c");
  // Directory and word stay the same here, so only forgetting can bring "c" into the list.
  cache.forget();
  EXPECT_EQ(names(cache.contents(dir_.string(), 4)), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(DirectoryReading, AVanishedDirectoryGivesNothing) {
  // A missing directory looks like an empty one: complete is true for both.
  DirectoryContents contents = read_directory((dir_ / "gone").string(), {});
  EXPECT_TRUE(contents.entries.empty());
  EXPECT_TRUE(contents.complete);
}

}  // namespace
