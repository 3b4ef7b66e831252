// A launch as the desktop sees it: announced before nebbo starts, its startup ID in nebbo's
// environment alone, and ended when nebbo reports, when it cannot start, or when it says nothing.
#include <cstdlib>

#include "scenario/shell_fixture.h"
#include "user/desktop_launch.h"
#include "user/user_state.h"

namespace shell_tests {
namespace {

// Follows one launch from both ends. Return in the command box makes the shell announce a launch
// to the headless display and start the script, which appends its startup ID to `ids_` and may
// then become nebbo-report, whose status fills the list and ends the launch. launches.log stays
// unwritten here, so the tests wait on ids_given() or items() rather than on wait_for_launches().
class ShellDesktopLaunch : public ShellTest {
 protected:
  ShellDesktopLaunch() { session().display().announce_launches(true); }

  // A nebbo that notes the startup ID it was given ("unset" when none), then reports `status`
  // itself, or says nothing when `status` is negative.
  void install_noting_nebbo(int status) {
    std::ofstream script(binDir_ / "nebbo");
    // Without a colon, `-unset` stands in only for a missing variable; an empty one would log an
    // empty line. PATH will hold binDir_ alone, so the script keeps to the shell's own echo and
    // full paths.
    script << "#!/bin/sh\necho \"${DESKTOP_STARTUP_ID-unset}\" >> '" << ids_.string() << "'\n";
    if (status >= 0) {
      // exec keeps the process and its environment, so the reporter still carries the startup ID
      // the script was given.
      script << "exec '" << TEST_BIN_DIR << "/nebbo-report' " << status << "\n";
    }
    script.close();
    fs::permissions(binDir_ / "nebbo", fs::perms::owner_all);
    ::setenv("PATH", binDir_.c_str(), 1);
  }
  std::vector<std::string> ids_given() const {
    std::vector<std::string> ids;
    // Until the first start there is no file: the stream fails to open and the result is empty, so
    // wait_until can poll this.
    std::ifstream in(ids_);
    for (std::string line; std::getline(in, line);) {
      ids.push_back(line);
    }
    return ids;
  }
  const std::vector<platform::HeadlessLaunch>& desktop_launches() {
    return session().display().launches();
  }
  bool launch_ended(std::size_t index) {
    return desktop_launches().size() > index && desktop_launches()[index].ended;
  }
  platform::DesktopLaunches& launcher() { return platform::UserState::current().launches(); }

  // Initialised after the base constructor has made binDir_, whose removal takes this file along.
  fs::path ids_ = binDir_ / "ids";
};

TEST_F(ShellDesktopLaunch, TheStartupIdReachesNebboAloneAndItsReportEndsTheLaunch) {
  install_noting_nebbo(32);
  start_shell();
  enter_command("game.exe");
  ASSERT_TRUE(session().wait_until([&] { return !items().empty(); }, 10000))
      << "nebbo's report never arrived";
  ASSERT_EQ(desktop_launches().size(), 1u);
  const platform::HeadlessLaunch& launch = desktop_launches()[0];
  EXPECT_EQ(launch.request.name, "nebbo");
  EXPECT_EQ(launch.request.binary, "nebbo");
  EXPECT_EQ(launch.request.window, main_window().value) << "the launch came from the main window";
  // The script notes its ID before it reports, so once the list has an item the ID can be read
  // without a wait.
  EXPECT_EQ(ids_given(), (std::vector<std::string>{"headless-1"}));
  EXPECT_EQ(std::getenv("DESKTOP_STARTUP_ID"), nullptr) << "the shell's own environment changed";
  EXPECT_TRUE(session().wait_until([&] { return launch_ended(0); }))
      << "nebbo's report did not end the launch";
}

TEST_F(ShellDesktopLaunch, EachLaunchHasItsOwnId) {
  install_noting_nebbo(32);
  start_shell();
  enter_command("one");
  enter_command("two");
  ASSERT_TRUE(session().wait_until([&] { return ids_given().size() == 2; }, 10000));
  std::vector<std::string> ids = ids_given();
  // The two scripts run side by side and may append in either order.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::string>{"headless-1", "headless-2"}));
  EXPECT_TRUE(session().wait_until([&] { return launch_ended(0) && launch_ended(1); }, 10000));
}

TEST_F(ShellDesktopLaunch, AStartThatFailsEndsItsLaunchAtOnce) {
  remove_nebbo_from_path();
  start_shell();
  enter_command("game.exe");
  EXPECT_EQ(answer_message_box(), "Could not launch Nebbo");
  ASSERT_EQ(desktop_launches().size(), 1u);
  EXPECT_TRUE(desktop_launches()[0].ended);
  EXPECT_EQ(launcher().waiting(), 0u);
}

TEST_F(ShellDesktopLaunch, AReportFromAnotherProgramLeavesTheLaunchWaiting) {
  install_noting_nebbo(-1);
  start_shell();
  enter_command("game.exe");
  ASSERT_TRUE(session().wait_until([&] { return !ids_given().empty(); }, 10000));
  // The same report, from a program that nebbo did not start.
  const std::string report = std::string(TEST_BIN_DIR) + "/nebbo-report 32 >/dev/null 2>&1";
  // Runs as the test's own child, not nebbo's. The list takes its status all the same, but the
  // launch goes on waiting.
  ASSERT_EQ(std::system(report.c_str()), 0);
  ASSERT_TRUE(session().wait_until([&] { return !items().empty(); }, 10000))
      << "the report never arrived";
  EXPECT_FALSE(launch_ended(0));
  EXPECT_EQ(launcher().waiting(), 1u);
}

TEST_F(ShellDesktopLaunch, ALaunchWhoseProgramSaysNothingEndsWhenItsTimeIsUp) {
  install_noting_nebbo(-1);
  start_shell();
  launcher().set_time_limit(std::chrono::milliseconds(50));
  enter_command("game.exe");
  EXPECT_TRUE(session().wait_until([&] { return launch_ended(0); }, 10000))
      << "the launch never ended";
  EXPECT_EQ(launcher().waiting(), 0u);
}

TEST(DesktopLaunches, TheLaunchesStillWaitingEndWithTheWindowSystem) {
  platform::HeadlessDisplay display;
  display.announce_launches(true);
  {
    // The launcher goes out of scope before the display it was given, so the display can still be
    // asked whether the launch ended.
    platform::DesktopLaunches launches(display);
    ASSERT_EQ(launches.start("true", 0), 33u);
    EXPECT_EQ(launches.waiting(), 1u);
    EXPECT_FALSE(display.launches().at(0).ended);
  }
  EXPECT_TRUE(display.launches().at(0).ended);
}

}  // namespace
}  // namespace shell_tests
