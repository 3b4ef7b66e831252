// Launching from the command box: what the started nebbo receives, "exit", and a missing nebbo.
#include <gmock/gmock.h>

#include "scenario/shell_fixture.h"

namespace shell_tests {
namespace {

// Drives the shell by keys, clicks and posted messages, then reads back what the script logged as
// `count:first argument`. Starts run as separate processes, so a test waits for the number it
// expects; where it must show that no further start happened, it launches a marker command and
// looks at what came before. The list grows only on a report, so tests that need an entry install
// a nebbo that reports 32.
class ShellLaunch : public ShellTest {};

TEST_F(ShellLaunch, EnterStartsNebboWithTheTypedCommand) {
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
  // With nothing selected, the first Down picks first.exe and the second second.exe.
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
  // The script logs `0:` here. One empty argument would log `1:` and fail the comparison, so the
  // count tells the two apart.
  EXPECT_EQ(wait_for_launches(1), (std::vector<Launch>{{0, ""}}));
}

TEST_F(ShellLaunch, ALongTextIsCutTo253Characters) {
  install_nebbo();
  start_shell();
  std::string text;
  for (int i = 0; i < 300; ++i) {
    text += static_cast<char>('a' + i % 26);
  }
  enter_command(text);
  // The letters repeat every 26, so the last one kept, at index 252, is an 's' (252 = 9 * 26 +
  // 18); the other 47 are dropped.
  EXPECT_EQ(wait_for_launches(1), (std::vector<Launch>{{1, text.substr(0, 253)}}));
}

TEST_F(ShellLaunch, BlanksAndQuotesReachNebboUntouched) {
  install_nebbo();
  start_shell();
  enter_command("  two words \"quoted\" $HOME; ");
  // One argument with `$HOME` unexpanded: no command shell may split or interpret the text on its
  // way to nebbo.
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
  arguments.reserve(seen.size());
  for (const Launch& l : seen)
    arguments.push_back(l.argument);
  // Four processes append to the log in no fixed order, so both sides are sorted before they are
  // compared.
  std::sort(arguments.begin(), arguments.end());
  std::vector<std::string> expected = nearMisses;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(arguments, expected);
}

TEST_F(ShellLaunch, WithoutNebboOnPathTheShellSaysSoAndWhyAndStaysOpen) {
  remove_nebbo_from_path();
  start_shell();
  ::testing::internal::CaptureStderr();
  // The message is written while Return is handled, so the capture has to be running before this
  // call.
  enter_command("game.exe");
  const std::string said = ::testing::internal::GetCapturedStderr();
  // Only the end is compared; what stands before the colon is left open. PATH is a single
  // directory, so the searched list is just that one.
  EXPECT_THAT(said, ::testing::EndsWith(": cannot start nebbo: no directory of PATH holds it "
                                        "(searched " +
                                        (binDir_.string() + "/empty") + ")\n"));
  EXPECT_EQ(answer_message_box(), "Could not launch Nebbo");
  EXPECT_TRUE(session().running());
  // Once the first box is answered no second one may follow.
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
  session().idle();
  EXPECT_TRUE(session().running());
  // Each round posts two commands that launch, the Launch button's and IDOK, and three that must
  // not: 3 rounds * 2 = 6 starts. The marker is started last, so a seventh start would be seen
  // too.
  EXPECT_EQ(launches_before_marker(), std::vector<Launch>(6, Launch{1, "any.exe"}));
}

TEST_F(ShellLaunch, AStartThatReportsBackEntersTheList) {
  install_nebbo(32);
  start_shell();
  enter_command("reported.exe");
  EXPECT_TRUE(session().wait_until([&] { return !items().empty(); }, 10000));
  EXPECT_EQ(items(), (std::vector<std::string>{"reported.exe"}));
}

// Holding Return (or a key that bounces) makes the keyboard repeat it: one press, one start.
TEST_F(ShellLaunch, AHeldReturnStartsNebboOnce) {
  install_nebbo();
  start_shell();
  session().type("held.exe");
  session().hold_key(VK_RETURN, 60);
  // wait_for_launches(1) would return at the first start and could miss a repeated one; the marker
  // gives later starts time to reach the log.
  EXPECT_EQ(launches_before_marker(), (std::vector<Launch>{{1, "held.exe"}}));
}

TEST_F(ShellLaunch, AHeldSpaceOnTheLaunchButtonStartsNebboOnce) {
  install_nebbo();
  start_shell();
  session().type("spaced.exe");
  // In the edit, Space would only type a blank; on the button it presses it, and the box keeps its
  // text.
  SetFocus(launch_button());
  session().hold_key(VK_SPACE, 60);
  EXPECT_EQ(launches_before_marker(), (std::vector<Launch>{{1, "spaced.exe"}}));
}

// A megabyte from the clipboard: the field keeps as much as its limit takes (cut at a character
// boundary) and says it is full; the launch reads its 253 characters, as it does of typed text.
TEST_F(ShellLaunch, AHugePasteFillsTheBoxAndLaunchesIts253Characters) {
  install_nebbo();
  start_shell();
  std::string megabyte;
  while (megabyte.size() < std::size_t{1024} * 1024) {
    megabyte += "abcd\xE2\x82\xAC";  // 7 bytes: the 30000th byte is inside the euro sign
  }
  session().display().set_clipboard_text(megabyte);
  session().click(command_edit(), 2, 2);
  session().key('V', static_cast<unsigned>(platform::Modifier::ctrl));
  const std::string kept = box_text();
  // 4285 whole groups make 29995 bytes and "abcd" brings them to 29999. The next byte would be the
  // first of a three-byte euro sign, so the whole sign is left out.
  EXPECT_EQ(kept.size(), 29999u) << "the edit's 30000-byte limit, less the half character";
  EXPECT_EQ(kept, megabyte.substr(0, kept.size()));
  session().key(VK_RETURN);
  // 253 = 36 * 7 + 1, so this cut falls just after an 'a' and splits no euro sign.
  EXPECT_EQ(wait_for_launches(1), (std::vector<Launch>{{1, megabyte.substr(0, 253)}}));
}

// Another program's text with a NUL or bytes that are no UTF-8: the box shows what the launch
// gives NEBBO and what the list keeps, the text up to the NUL and U+FFFD for each bad byte.
TEST_F(ShellLaunch, APastedTextRunsAsTheBoxShowsIt) {
  struct Case {
    const char* what;
    // A string built with its length: from a plain char pointer the first case would end at its
    // first NUL instead of holding all 8 bytes.
    std::string clipboard;
    std::string shown;
  } cases[] = {
      {"a NUL", std::string("ab\0cd\0ef", 8), "ab"},
      {"Latin-1", "caf\xE9 ok", "caf\xEF\xBF\xBD ok"},
      {"a stray byte", "x\xFFy", "x\xEF\xBF\xBDy"},
  };
  install_nebbo(32);
  start_shell();
  std::size_t launched = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session().display().set_clipboard_text(c.clipboard);
    // Empties the box and leaves the focus in it, so the paste replaces the previous case's text
    // instead of adding to it.
    replace_text(command_edit(), "");
    session().key('V', static_cast<unsigned>(platform::Modifier::ctrl));
    EXPECT_EQ(box_text(), c.shown);
    session().key(VK_RETURN);
    // The log grows from case to case, so the awaited count rises too and back() is this case's
    // start.
    EXPECT_EQ(wait_for_launches(++launched).back(), (Launch{1, c.shown}));
    // The report arrives after the start is logged; waiting for it here keeps one case's report
    // from running into the next.
    session().wait_until([&] { return !items().empty() && items().front() == c.shown; }, 10000);
    EXPECT_EQ(items().front(), c.shown);
  }
  close_shell();
  // The newest command comes first, so the cases stand in reverse order, with the replaced bytes
  // saved as U+FFFD.
  EXPECT_EQ(ini(), mru_file({"x\xEF\xBF\xBDy", "caf\xEF\xBF\xBD ok", "ab"}));
}

}  // namespace
}  // namespace shell_tests
