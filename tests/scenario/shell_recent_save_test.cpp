// The recent list's load and save when things go wrong: a start reads the file once; the list
// could not be read at start; the save fails at any step; the close comes with nobody there to
// read a message box. (Another copy's list saved meanwhile: shell_recent_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>

#include "kernel/profile_cache.h"
#include "kernel/profile_faults.h"
#include "scenario/shell_fixture.h"

namespace shell_tests {
namespace {

using Items = std::vector<std::string>;

class RecentSave : public ShellTest {
 protected:
  ~RecentSave() override {
    win16::profile::fail_reads(false);
    win16::profile::fail_write_step_after(-1);
  }
};

// ---- a start reads the settings file once

TEST_F(RecentSave, AStartParsesTheSettingsFileOnce) {
  write_ini("[Preferences]\n3DControls=1\nQuickLaunch=1\n" + mru_file(numbered("c", 20)));
  std::uint64_t before = win16::profile::profile_cache().parses();
  start_shell();
  ASSERT_EQ(items(), numbered("c", 20));
  EXPECT_EQ(win16::profile::profile_cache().parses() - before, 1u);
}

// ---- the list could not be read at start

TEST_F(RecentSave, AListThatCouldNotBeReadIsSaidOnceAndKeptAtTheClose) {
  const std::string stored = mru_file(numbered("kept", 20), "[Other]\nk=v\n");
  write_ini(stored);
  install_nebbo();
  win16::profile::fail_reads(true);
  start_shell();
  HWND box = session().find_window(APP_CAPTION);
  ASSERT_TRUE(box) << "the failed load is not said";
  EXPECT_TRUE(shows_information_sign(box));
  std::string said = answer_message_box();
  std::replace(said.begin(), said.end(), '\n', ' ');  // the box wraps its text
  EXPECT_EQ(said,
            "Could not read ini: the recent commands are not shown, and are kept as they are");
  EXPECT_FALSE(session().find_window(APP_CAPTION)) << "said once";
  EXPECT_EQ(items(), Items{});

  win16::profile::fail_reads(false);  // the file can be read again by the close
  close_shell();
  EXPECT_EQ(close_message(), "");
  EXPECT_EQ(ini(), stored) << "a close that confirmed nothing changes nothing";

  win16::profile::fail_reads(true);
  start_shell();
  answer_message_box();
  win16::profile::fail_reads(false);
  confirm("new.exe");
  system_command(IDM_EMPTY_LIST);
  confirm("newer.exe");
  close_shell();
  EXPECT_EQ(ini(), mru_file(joined({"newer.exe"}, numbered("kept", 19)), "[Other]\nk=v\n"))
      << "Empty list drops only what this run confirmed";
}

// ---- a save that fails at any step

TEST_F(RecentSave, ASaveFailingAtAnyStepLeavesTheOldListOrTheNewOne) {
  const std::string before = mru_file({"a", "b", "c"}, "[Other]\nk=v\n");
  const std::string saved = mru_file({"x", "a", "b", "c"}, "[Other]\nk=v\n");
  install_nebbo();
  int failures = 0;
  for (int step = 0;; ++step) {
    ASSERT_LT(step, 50) << "the save never succeeded";
    write_ini(before);
    start_shell();
    confirm("x");
    win16::profile::fail_write_step_after(step);
    close_shell();
    win16::profile::fail_write_step_after(-1);
    ASSERT_FALSE(session().running());
    std::string after = ini();
    ASSERT_TRUE(after == before || after == saved) << "step " << step << ":\n" << after;
    EXPECT_EQ(std::distance(fs::directory_iterator(session().config_dir()), {}), 1)
        << "step " << step << ": a temporary file is left";
    if (close_message().empty()) {
      EXPECT_EQ(after, saved);
      break;
    }
    EXPECT_EQ(close_message(), "Could not write ini");
    ++failures;
  }
  EXPECT_GE(failures, 4);
}

// ---- a close without a user

TEST_F(RecentSave, AQuitWithAnUnwritableFileSaysSoOnStandardErrorAndEndsWithStatusOne) {
  fs::create_directories(fs::path(session().config_dir()) / "nebbo.ini");
  install_nebbo();
  start_shell();
  confirm("game.exe");
  testing::internal::CaptureStderr();
  session().quit_request();
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(session().running()) << "the shell waits for somebody";
  EXPECT_EQ(session().exit_code(), 1);
  EXPECT_NE(said.find("riveroduzu: Could not write ini\n"), std::string::npos) << said;
}

TEST_F(RecentSave, AClosedAskedForByTheUserStillShowsTheBox) {
  fs::create_directories(fs::path(session().config_dir()) / "nebbo.ini");
  install_nebbo();
  start_shell();
  confirm("game.exe");
  testing::internal::CaptureStderr();
  close_shell();
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(close_message(), "Could not write ini");
  EXPECT_EQ(said.find("Could not write ini"), std::string::npos);
}

}  // namespace
}  // namespace shell_tests
