// Browsing for a program: the open-file dialog fills the command box and, with quick launch on,
// starts the chosen program at once.
#include "scenario/shell_fixture.h"

namespace shell_tests {
namespace {

class Browsing : public ShellTest {
 protected:
  // A program file to choose, in a directory of its own.
  std::string make_program(const std::string& name) {
    fs::path dir = binDir_ / "programs";
    fs::create_directories(dir);
    std::ofstream(dir / name) << "MZ";
    return (dir / name).string();
  }
  HWND browse_dialog() { return session().find_window("Browse"); }
  HWND file_name_field() { return GetDlgItem(browse_dialog(), 0x480); }
  // Opens the dialog from the system menu, types `name` as a person would and presses Enter.
  void choose(const std::string& name) {
    system_command(IDM_BROWSE);
    ASSERT_TRUE(browse_dialog());
    replace_text(file_name_field(), name);
    session().key(VK_RETURN);
    ASSERT_FALSE(browse_dialog()) << "the dialog did not accept " << name;
  }
};

TEST_F(Browsing, WithQuickLaunchTheChosenProgramStartsAtOnce) {
  std::string program = make_program("game.exe");
  install_nebbo();
  start_shell();
  choose(program);
  EXPECT_EQ(box_text(), program);
  EXPECT_EQ(wait_for_launches(1), (std::vector<Launch>{{1, program}}));
}

TEST_F(Browsing, WithoutQuickLaunchThePathIsOnlyShown) {
  write_ini("[Preferences]\nQuickLaunch=0\n");
  std::string program = make_program("game.exe");
  install_nebbo();
  start_shell();
  choose(program);
  EXPECT_EQ(box_text(), program);
  EXPECT_TRUE(launches_before_marker().empty());
}

TEST_F(Browsing, ANameWithoutExtensionGetsExe) {
  std::string program = make_program("tool.exe");
  install_nebbo();
  start_shell();
  choose(program.substr(0, program.size() - 4));
  EXPECT_EQ(wait_for_launches(1), (std::vector<Launch>{{1, program}}));
}

TEST_F(Browsing, TheDialogOpensWithTheLastCommand) {
  install_nebbo();
  start_shell();
  enter_command("previous.exe");
  wait_for_launches(1);
  system_command(IDM_BROWSE);
  ASSERT_TRUE(browse_dialog());
  EXPECT_EQ(session().text(file_name_field()), "previous.exe");
  session().key(VK_ESCAPE);
}

// A cancelled browse empties the command it opened with, and an empty command is never recorded.
TEST_F(Browsing, AfterACancelledBrowseAStatusRecordsNothing) {
  install_nebbo();
  start_shell();
  enter_command("game.exe");
  wait_for_launches(1);
  system_command(IDM_BROWSE);
  ASSERT_TRUE(browse_dialog());
  session().key(VK_ESCAPE);
  ASSERT_FALSE(browse_dialog());
  EXPECT_EQ(box_text(), "game.exe") << "the box keeps what it showed";
  post_status(32);
  EXPECT_EQ(items(), (std::vector<std::string>{}));
}

TEST_F(Browsing, AStatusDuringABrowseRecordsTheNameItOpenedWith) {
  install_nebbo();
  start_shell();
  enter_command("game.exe");
  wait_for_launches(1);
  system_command(IDM_BROWSE);
  ASSERT_TRUE(browse_dialog());
  post_status(32);
  EXPECT_EQ(items(), (std::vector<std::string>{"game.exe"}));
  session().key(VK_ESCAPE);
}

}  // namespace
}  // namespace shell_tests
