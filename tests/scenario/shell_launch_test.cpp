// Launching from the command box: what the started nebbo receives, "exit", and a missing nebbo.
#include "scenario/shell_fixture.h"

namespace shell_tests {
namespace {

// Each test drives the shell in a headless session with keys, clicks or posted messages, then
// compares the log of the recording program with the starts it expects. PATH is arranged before
// start_shell, and the log is polled because a started program writes its line in its own time.
class ShellLaunch : public ShellTest {};

TEST_F(ShellLaunch, EnterStartsNebboWithTheTypedCommand) {
  // Without a status the script only logs its start and sends no report, which the empty-list
  // check below relies on.
  install_nebbo();
  start_shell();
  enter_command("game.exe");
  EXPECT_EQ(wait_for_launches(1), (std::vector<Launch>{{1, "game.exe"}}));
  EXPECT_EQ(box_text(), "game.exe") << "the box keeps its text";
  EXPECT_TRUE(items().empty()) << "nothing enters the list before nebbo reports";
}

TEST_F(ShellLaunch, PickingFromTheListLaunchesThePickedCommand) {
  write_ini("[MRUCommands]\nCmd0=first.exe\nCmd1=second.exe\n");
  install_nebbo();
  start_shell();
  ASSERT_EQ(items(), (std::vector<std::string>{"first.exe", "second.exe"}));
  EXPECT_EQ(box_text(), "") << "no item is selected after the load";
  session().click(command_edit(), 2, 2);
  // With nothing selected, the first press picks first.exe and the second moves on to second.exe.
  session().key(VK_DOWN);
  session().key(VK_DOWN);
  ASSERT_EQ(box_text(), "second.exe");
  session().key(VK_RETURN);
  EXPECT_EQ(wait_for_launches(1), (std::vector<Launch>{{1, "second.exe"}}));
}

TEST_F(ShellLaunch, AnEmptyBoxStartsNebboWithoutArgument) {
  install_nebbo();
  start_shell();
  session().key(VK_RETURN);
  // The script logs "0:" here, which parses to count 0 and an empty text; an empty argument passed
  // by mistake would log "1:" and fail.
  EXPECT_EQ(wait_for_launches(1), (std::vector<Launch>{{0, ""}}));
}

TEST_F(ShellLaunch, ALongTextIsCutTo253Characters) {
  install_nebbo();
  start_shell();
  std::string text;
  for (int i = 0; i < 300; ++i) {
    // The cycling letters make a lost or shifted character show up; the last one kept, at index
    // 252, is 's' (252 % 26 = 18).
    text += static_cast<char>('a' + i % 26);
  }
  enter_command(text);
  EXPECT_EQ(wait_for_launches(1), (std::vector<Launch>{{1, text.substr(0, 253)}}));
}

TEST_F(ShellLaunch, BlanksAndQuotesReachNebboUntouched) {
  install_nebbo();
  start_shell();
  enter_command("  two words \"quoted\" $HOME; ");
  // A count of 1 shows that the blanks did not split the text, and the literal $HOME that nothing
  // expanded it on the way.
  EXPECT_EQ(wait_for_launches(1), (std::vector<Launch>{{1, "  two words \"quoted\" $HOME; "}}));
}

TEST_F(ShellLaunch, ExitClosesTheShellAndStartsNothing) {
  install_nebbo();
  start_shell();
  enter_command("exit");
  EXPECT_FALSE(session().running());
  EXPECT_EQ(session().exit_code(), 0);
  EXPECT_TRUE(launches().empty());
}

TEST_F(ShellLaunch, OnlyTheExactWordExitCloses) {
  install_nebbo();
  start_shell();
  const std::vector<std::string> nearMisses = {"Exit", "EXIT", " exit", "exit "};
  for (const std::string& text : nearMisses) {
    enter_command(text);
    ASSERT_TRUE(session().running()) << "\"" << text << "\" closed the shell";
  }
  std::vector<Launch> seen = wait_for_launches(nearMisses.size());
  std::vector<std::string> arguments;
  for (const Launch& l : seen)
    arguments.push_back(l.argument);
  // Starts may be logged in a different order than they were entered, so both lists are sorted
  // before comparing.
  std::sort(arguments.begin(), arguments.end());
  std::vector<std::string> expected = nearMisses;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(arguments, expected);
}

TEST_F(ShellLaunch, WithoutNebboOnPathTheShellSaysSoAndStaysOpen) {
  remove_nebbo_from_path();
  start_shell();
  enter_command("game.exe");
  EXPECT_EQ(answer_message_box(), "Could not launch Nebbo");
  EXPECT_TRUE(session().running());
  // The Enter sent by answer_message_box has closed the box, and no second one followed.
  EXPECT_FALSE(session().find_window(APP_CAPTION));
}

TEST_F(ShellLaunch, EscapeInTheCommandBoxDoesNotCloseTheShell) {
  install_nebbo();
  start_shell();
  session().type("abc");
  session().key(VK_ESCAPE);
  EXPECT_TRUE(session().running());
  EXPECT_EQ(box_text(), "abc");
}

// What the buttons and the command box report, with whatever notification code they carry.
TEST_F(ShellLaunch, CommandsAreTakenByTheirIdAloneAndOnlyOkAndLaunchLaunch) {
  install_nebbo();
  start_shell();
  session().type("any.exe");
  const WORD codes[] = {0 /* clicked */, 5 /* double-clicked */, 0x1234};
  for (WORD code : codes) {
    PostMessage(main_window(), WM_COMMAND, IDC_LAUNCH_BUTTON,
                MAKELPARAM(launch_button().value, code));
    PostMessage(main_window(), WM_COMMAND, IDOK, MAKELPARAM(0, code));
    PostMessage(main_window(), WM_COMMAND, IDCANCEL, MAKELPARAM(0, code));
    PostMessage(main_window(), WM_COMMAND, IDC_COMMAND, MAKELPARAM(command_box().value, code));
    PostMessage(main_window(), WM_COMMAND, 7, MAKELPARAM(0, code));
  }
  // The posted messages must be handled before the marker replaces the box text they launch.
  session().idle();
  EXPECT_TRUE(session().running());
  // Three codes times two launching ids give 6 starts. Waiting for six log lines would miss a late
  // seventh, so the marker is used instead.
  EXPECT_EQ(launches_before_marker(), std::vector<Launch>(6, Launch{1, "any.exe"}));
}

TEST_F(ShellLaunch, AStartThatReportsBackEntersTheList) {
  install_nebbo(32);
  start_shell();
  enter_command("reported.exe");
  // The script logs before it reports, so the test waits for the list itself, not for the log.
  EXPECT_TRUE(session().wait_until([&] { return !items().empty(); }, 10000));
  EXPECT_EQ(items(), (std::vector<std::string>{"reported.exe"}));
}

}  // namespace
}  // namespace shell_tests
