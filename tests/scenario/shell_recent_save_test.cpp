// The recent list's save when the shell is not alone with the settings file: another copy (or
// any program) changed the list meanwhile, the list could not be read at start, the save fails
// at any step, or the close comes with nobody there to read a message box.
#include <gtest/gtest.h>

#include <algorithm>

#include "kernel/profile_cache.h"
#include "kernel/profile_faults.h"
#include "scenario/shell_fixture.h"

namespace shell_tests {
namespace {

using Items = std::vector<std::string>;

std::string mru_file(const Items& values, const std::string& rest = "") {
  std::string bytes = "[MRUCommands]\n";
  for (std::size_t i = 0; i < values.size(); ++i) {
    bytes += "Cmd" + std::to_string(i) + "=" + values[i] + "\n";
  }
  return bytes + rest;
}

Items numbered(const std::string& prefix, int count) {
  Items items;
  for (int i = 0; i < count; ++i) {
    items.push_back(prefix + std::to_string(i));
  }
  return items;
}

Items joined(Items first, const Items& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

class RecentSave : public ShellTest {
 protected:
  ~RecentSave() override {
    win16::profile::fail_reads(false);
    win16::profile::fail_write_step_after(-1);
  }
  void confirm(const std::string& command) {
    std::size_t before = launches().size();
    enter_command(command);
    wait_for_launches(before + 1);
    post_status(32);
  }
};

// ---- another copy saved its list while this one ran

struct MergeCase {
  const char* name;
  std::string atStart;    // the file when this copy starts
  Items confirmed;        // what this copy confirms, in order
  bool emptyFirst;        // "Empty list" before the launches
  std::string meanwhile;  // the file as another copy left it before this one closes
  std::string after;      // the file once this copy has closed
};
void PrintTo(const MergeCase& c, std::ostream* out) {
  *out << c.name;
}

class MergeAtSave : public RecentSave, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergeAtSave, KeepsThisCopysCommandsFirstThenTheFilesList) {
  const MergeCase& c = GetParam();
  write_ini(c.atStart);
  install_nebbo();
  start_shell();
  if (c.emptyFirst) {
    system_command(IDM_EMPTY_LIST);
  }
  for (const std::string& command : c.confirmed) {
    confirm(command);
  }
  write_ini(c.meanwhile);
  close_shell();
  ASSERT_FALSE(session().running());
  EXPECT_EQ(close_message(), "");
  EXPECT_EQ(ini(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MergeAtSave,
    ::testing::Values(MergeCase{"TheOtherCopysCommandsFollowThisCopys",
                                mru_file({"a", "b"}),
                                {"x", "y"},
                                false,
                                mru_file({"other", "a", "b"}),
                                mru_file({"y", "x", "other", "a", "b"})},
                      MergeCase{"DuplicatesGoWhateverTheirCase",
                                mru_file({"a"}),
                                {"Game.exe"},
                                false,
                                mru_file({"GAME.EXE", "a", "game.exe"}),
                                mru_file({"Game.exe", "a", ""})},
                      MergeCase{"TwentyAreKept",
                                "",
                                {"x", "y"},
                                false,
                                mru_file(numbered("o", 20)),
                                mru_file(joined({"y", "x"}, numbered("o", 18)))},
                      MergeCase{"ACommandTheOtherCopyDroppedComesBackOnlyIfConfirmedHere",
                                mru_file({"a", "b"}),
                                {"b"},
                                false,
                                mru_file({"c"}),
                                mru_file({"b", "c"})},
                      MergeCase{"OtherSectionsStayAsTheOtherCopyLeftThem",
                                mru_file({"a"}),
                                {"x"},
                                false,
                                "; theirs\n[Dimensions]\nStartupSizeX=512\n" +
                                    mru_file({"z"}, "[End]\nk=v\n"),
                                "; theirs\n[Dimensions]\nStartupSizeX=512\n" +
                                    mru_file({"x", "z"}, "[End]\nk=v\n")},
                      MergeCase{"EmptyListDropsTheStoredListAsItIsAtTheClose",
                                mru_file({"a", "b"}),
                                {"x"},
                                true,
                                mru_file({"other", "a", "b"}),
                                mru_file({"x", "", ""})}),
    [](const auto& info) { return std::string(info.param.name); });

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
  EXPECT_NE(said.find("RiverOduzu: Could not write ini\n"), std::string::npos) << said;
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
