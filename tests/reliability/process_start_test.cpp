// Many starts in a row: every program runs and none is left a zombie.
#include <gtest/gtest.h>

#include "platform/kernel.h"
#include "probe/process_fixture.h"

namespace {

using process_test::ScopedEnv;
using process_test::TempDir;

// Puts a shell script alone on PATH, starts it 200 times through WinExec, and has each run append
// one line to a file whose newlines are then counted.
int lines_in(const std::string& path) {
  std::string text = process_test::read_file(path);
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(ProcessStartTest, TwoHundredStartsAllRunAndLeaveNoZombie) {
  TempDir dir;
  std::filesystem::create_directory(dir / "bin");
  std::string runs = dir / "runs";
  // echo is built into the shell, so the script needs nothing else from PATH; >> keeps overlapping
  // runs from overwriting each other's lines.
  process_test::write_file(dir / "bin/nebbo", "#!/bin/sh\necho \"$1\" >> \"$RUNS\"\n", 0755);
  ScopedEnv path("PATH", dir / "bin");
  ScopedEnv record("RUNS", runs);

  constexpr int kStarts = 200;
  for (int i = 0; i < kStarts; ++i) {
    ASSERT_EQ(WinExec(("nebbo run " + std::to_string(i)).c_str(), SW_SHOW), 33u) << i;
  }

  EXPECT_TRUE(process_test::eventually([&] { return lines_in(runs) == kStarts; }));
  EXPECT_EQ(lines_in(runs), kStarts);
  // A dead child stays listed until it is waited for, so an empty map means all were reaped.
  EXPECT_TRUE(process_test::eventually([] { return process_test::child_states().empty(); }));
  EXPECT_EQ(process_test::zombie_children(), 0);
}

}  // namespace
