// The recent-command list: statuses from nebbo, ordering, trimming, "Empty list", and the
// settings file as the close leaves it.
#include <optional>

#include "scenario/shell_fixture.h"

namespace shell_tests {
namespace {

using Items = std::vector<std::string>;

// Adds nothing to the fixture: it gives these tests a suite name of their own and is the common
// base for the two parameterised suites below.
class RecentCommands : public ShellTest {};

// One status value and whether a launched command must be in the list once that value has arrived.
struct StatusCase {
  WPARAM status;
  bool recorded;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StatusCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const StatusCase& c, std::ostream* out) {
  *out << c.status;
}

// WithParamInterface supplies GetParam() on top of the shell fixture. Each status runs on a new
// fixture object, so no list carries over from one case to the next.
class StatusMessage : public RecentCommands, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusMessage, RecordsTheCommandOnlyForAGoodStart) {
  install_nebbo();
  start_shell();
  confirm("game.exe", GetParam().status);
  EXPECT_EQ(items(), GetParam().recorded ? Items{"game.exe"} : Items{});
}

// Good starts are not one simple range: 8 and 16 are recorded although 9, 17 and 31 above them are
// not. The neighbours 7, 9, 17 and 31 pin the edges, and 65535 is the largest 16-bit value.
INSTANTIATE_TEST_SUITE_P(Statuses, StatusMessage,
                         ::testing::Values(StatusCase{0, false}, StatusCase{2, false},
                                           StatusCase{7, false}, StatusCase{8, true},
                                           StatusCase{9, false}, StatusCase{16, true},
                                           StatusCase{17, false}, StatusCase{31, false},
                                           StatusCase{32, true}, StatusCase{65535, true}),
                         [](const auto& info) {
                           // The suffix must be unique within the suite and made of letters,
                           // digits or underscores, so a status listed twice would break the
                           // registration.
                           return "Status" + std::to_string(info.param.status);
                         });

TEST_F(RecentCommands, TheLoadSkipsEmptyKeysAndStopsBeforeCmd20) {
  // Cmd0 is present but empty and Cmd2 to Cmd4 are missing; both kinds of gap are passed over
  // without ending the load. The lower-case cmd5 is found as well, so key names match in any case.
  // Cmd19 is the last key read and lands third in the list.
  write_ini("[MRUCommands]\nCmd0=\nCmd1=a.exe\ncmd5=b.exe\nCmd19=c.exe\nCmd20=never.exe\n");
  start_shell();
  EXPECT_EQ(items(), (Items{"a.exe", "b.exe", "c.exe"}));
}

TEST_F(RecentCommands, AConfirmedCommandMovesToTheTop) {
  write_ini(mru_file({"a.exe", "b.exe", "c.exe"}));
  install_nebbo();
  start_shell();
  // The command is already third, so it is moved, not added: the list still has three items and
  // the other two keep their order.
  confirm("c.exe");
  EXPECT_EQ(items(), (Items{"c.exe", "a.exe", "b.exe"}));
}

TEST_F(RecentCommands, ACommandDifferingOnlyInCaseReplacesTheOlderOne) {
  write_ini(mru_file({"other.exe", "GAME.EXE"}));
  install_nebbo();
  start_shell();
  confirm("Game.exe");
  // The spelling confirmed last is the one kept, so Game.exe stands where GAME.EXE would otherwise
  // have moved up.
  EXPECT_EQ(items(), (Items{"Game.exe", "other.exe"}));
}

TEST_F(RecentCommands, TheListKeepsTwentyItems) {
  Items stored;
  // c0 to c19 fill the list exactly, so the next new command has to push one out.
  for (int i = 0; i < 20; ++i)
    stored.push_back("c" + std::to_string(i));
  write_ini(mru_file(stored));
  install_nebbo();
  start_shell();
  ASSERT_EQ(items(), stored);

  confirm("new.exe");
  Items expected = {"new.exe"};
  // Leaving out the last stored item drops c19: new.exe and c0 to c18 make twenty again.
  expected.insert(expected.end(), stored.begin(), stored.end() - 1);
  EXPECT_EQ(items(), expected) << "the oldest item goes";

  // c7 is still in the full list, so removing its older copy makes the room and nothing falls off
  // the end.
  confirm("c7");
  Items afterCopy = {"c7", "new.exe"};
  // The loop stops at c18 because c19 went with the previous command. Two items on top and the
  // eighteen left after skipping c7 make twenty.
  for (int i = 0; i < 19; ++i) {
    if (i != 7)
      afterCopy.push_back("c" + std::to_string(i));
  }
  EXPECT_EQ(items(), afterCopy) << "only the older copy goes";
}

TEST_F(RecentCommands, ADuplicateFromTheFileIsRemovedFurtherDown) {
  write_ini(mru_file({"x.exe", "a", "b", "c", "x.exe"}));
  install_nebbo();
  start_shell();
  ASSERT_EQ(items(), (Items{"x.exe", "a", "b", "c", "x.exe"})) << "the load keeps duplicates";
  confirm("x.exe");
  // One confirmation removes one older copy, the lowest. Of the stored copies at positions 0 and 4
  // the last goes and the first stays, now second under the new entry.
  EXPECT_EQ(items(), (Items{"x.exe", "x.exe", "a", "b", "c"}));
}

// Every copy of the shell hears every report: one that started nothing leaves its list alone.
TEST_F(RecentCommands, AStatusWithNoLaunchWaitingChangesNothing) {
  write_ini(mru_file({"a.exe"}));
  install_nebbo();
  start_shell();
  // 32 is a status that records a command when a launch is waiting, so the unchanged list comes
  // from there being no launch, not from the value.
  post_status(32);
  EXPECT_EQ(items(), (Items{"a.exe"})) << "before any launch";

  confirm("game.exe");
  post_status(32);
  post_status(8);
  EXPECT_EQ(items(), (Items{"game.exe", "a.exe"})) << "a launch takes one report";
  close_shell();
  EXPECT_EQ(ini(), mru_file({"game.exe", "a.exe"}));
}

// A status the shell ignores is not an answer: the launch goes on waiting for the one it takes,
// which records the command, then stops waiting.
TEST_F(RecentCommands, AnIgnoredStatusLeavesTheLaunchWaiting) {
  struct Reports {
    WPARAM ignored;
    WPARAM taken;
  };
  for (Reports reports : {Reports{2, 8}, Reports{17, 16}, Reports{31, 33}}) {
    SCOPED_TRACE(std::to_string(reports.ignored) + " then " + std::to_string(reports.taken));
    // The close at the end of each round saves game.exe, so the file is emptied here; otherwise
    // the next round would start with the item already listed.
    write_ini("");
    install_nebbo();
    start_shell();
    confirm("game.exe", reports.ignored);
    EXPECT_EQ(items(), Items{});
    post_status(reports.taken);
    // This is also a recording status, but the launch was already answered by the one before it.
    post_status(32);
    EXPECT_EQ(items(), Items{"game.exe"}) << "recorded once";
    close_shell();
    EXPECT_EQ(ini(), mru_file({"game.exe"}));
  }
}

TEST_F(RecentCommands, AnEmptyCommandIsNeverRecorded) {
  write_ini(mru_file({"a.exe", "b.exe"}));
  install_nebbo();
  start_shell();
  confirm("");
  // Nebbo is really started with an empty command, so the list stays as it was because the command
  // is empty, not because nothing ran.
  EXPECT_EQ(wait_for_launches(1), (std::vector<Launch>{{0, ""}}));
  EXPECT_EQ(items(), (Items{"a.exe", "b.exe"}));
  close_shell();
  EXPECT_EQ(ini(), mru_file({"a.exe", "b.exe"}));
}

TEST_F(RecentCommands, ALateStatusRecordsTheLatestLaunch) {
  install_nebbo();
  start_shell();
  enter_command("first.exe");
  enter_command("second.exe");
  // Both launches must have happened before the report is posted. The single report then goes to
  // second.exe, and first.exe is not recorded.
  wait_for_launches(2);
  post_status(32);
  EXPECT_EQ(items(), (Items{"second.exe"}));
}

TEST_F(RecentCommands, EmptyListClearsItemsAndTextButNotTheLastCommand) {
  write_ini(mru_file({"a.exe", "b.exe"}));
  install_nebbo();
  start_shell();
  enter_command("game.exe");
  wait_for_launches(1);
  system_command(IDM_EMPTY_LIST);
  EXPECT_TRUE(items().empty());
  EXPECT_EQ(box_text(), "");
  EXPECT_EQ(ini(), mru_file({"a.exe", "b.exe"})) << "the file waits for the close";
  // The launched command is held apart from the list and the box text, so a report that comes
  // after both were cleared still records game.exe.
  post_status(32);
  EXPECT_EQ(items(), (Items{"game.exe"}));
}

TEST_F(RecentCommands, AStatusIsRecordedWhileAModalWindowIsOpen) {
  install_nebbo();
  start_shell();
  enter_command("game.exe");
  wait_for_launches(1);

  system_command(IDM_SETUP);
  ASSERT_TRUE(session().find_window("Setup Nebbo"));
  // The report arrives while the dialog is still open, and the list is checked before Escape
  // closes it, so recording does not wait for the modal window to end.
  post_status(32);
  EXPECT_EQ(items(), (Items{"game.exe"}));
  session().key(VK_ESCAPE);
  ASSERT_FALSE(session().find_window("Setup Nebbo"));

  enter_command("other.exe");
  wait_for_launches(2);
  system_command(IDM_ABOUT);
  // Two top-level windows are the main window and the About box; the count falls back to one when
  // Return closes the box.
  ASSERT_EQ(session().top_levels().size(), 2u);
  post_status(32);
  EXPECT_EQ(items(), (Items{"other.exe", "game.exe"}));
  session().key(VK_RETURN);
  ASSERT_EQ(session().top_levels().size(), 1u);

  // With Nebbo off the path the next launch fails. The 8 posted afterwards would record a command
  // if one were waiting, so the unchanged list shows that a failed start leaves none waiting.
  remove_nebbo_from_path();
  enter_command("third.exe");
  ASSERT_TRUE(session().find_window(APP_CAPTION)) << "the failure notice is open";
  post_status(8);
  EXPECT_EQ(items(), (Items{"other.exe", "game.exe"})) << "no report is due for a failed start";
  EXPECT_EQ(answer_message_box(), "Could not launch Nebbo");
}

// ---- the settings file after a close

struct StoredListCase {
  // Used as the test's name suffix, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  std::string before;                // the file when the shell starts
  std::vector<std::string> confirm;  // commands launched and confirmed, in order
  bool emptyFirst;                   // "Empty list" before the launches
  std::string after;                 // the file once the shell has closed
  // The file as another copy of the shell (or any program) left it before this one closes.
  std::optional<std::string> meanwhile = std::nullopt;
};
void PrintTo(const StoredListCase& c, std::ostream* out) {
  *out << c.name;
}

class StoredList : public RecentCommands, public ::testing::WithParamInterface<StoredListCase> {};

// The order of steps matters: emptying comes before the launches so that their commands survive
// it, and the other copy's file is written after them, just before the close that has to merge
// with it.
TEST_P(StoredList, TheCloseWritesTheListAndBlanksWhatIsLeftOver) {
  const StoredListCase& c = GetParam();
  write_ini(c.before);
  install_nebbo();
  start_shell();
  if (c.emptyFirst)
    system_command(IDM_EMPTY_LIST);
  for (const std::string& command : c.confirm)
    confirm(command);
  if (c.meanwhile)
    write_ini(*c.meanwhile);
  close_shell();
  ASSERT_FALSE(session().running());
  EXPECT_EQ(close_message(), "");
  EXPECT_EQ(ini(), c.after);
}

// Stale keys are blanked, not deleted, and existing keys keep their place: a, b, c under Cmd0,
// Cmd3, Cmd7 become Cmd0 to Cmd2, with the new Cmd1 and Cmd2 added after the blanked two. Blanking
// reaches Cmd20, which the load does not read, but not Cmd21. In a merge this run's commands come
// first, newest on top, then the file's list without repeats in any case, cut at twenty: y, x and
// o0 to o17. After "Empty list" the stored commands are left out.
INSTANTIATE_TEST_SUITE_P(
    Files, StoredList,
    ::testing::Values(
        StoredListCase{"UnchangedListIsRewrittenAsItWas",
                       "; mine\n[MRUCommands]\nCmd0=a\nCmd1=b\n\n[Other]\nk=v\n",
                       {},
                       false,
                       "; mine\n[MRUCommands]\nCmd0=a\nCmd1=b\n\n[Other]\nk=v\n"},
        StoredListCase{"NewFile", "", {"game.exe"}, false, "[MRUCommands]\nCmd0=game.exe\n"},
        StoredListCase{"GapsCloseUpAndEveryStaleKeyIsBlanked",
                       "[MRUCommands]\nCmd0=a\nCmd3=b\nCmd7=c\n",
                       {},
                       false,
                       "[MRUCommands]\nCmd0=a\nCmd3=\nCmd7=\nCmd1=b\nCmd2=c\n"},
        StoredListCase{"AShorterListBlanksTheRestAndCreatesNoKeys",
                       mru_file({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}),
                       {"x", "y"},
                       true,
                       mru_file({"y", "x", "", "", "", "", "", "", "", "", "", ""})},
        StoredListCase{"KeysBeginningWithAStarAreBlankedToo",
                       "[MRUCommands]\nCmd0=a\nCmd1=*star\nCmd2=c\nCmd20=z\nCmd21=kept\n",
                       {"new"},
                       true,
                       "[MRUCommands]\nCmd0=new\nCmd1=\nCmd2=\nCmd20=\nCmd21=kept\n"},
        StoredListCase{"EmptyListBlanksEveryKeyUpToTwenty",
                       "[MRUCommands]\nCmd0=a\nCmd1=\nCmd2=b\nCmd9=c\nCmd20=d\n",
                       {},
                       true,
                       "[MRUCommands]\nCmd0=\nCmd1=\nCmd2=\nCmd9=\nCmd20=\n"},
        // Another copy saved its list while this one ran: this copy's commands come first,
        // then the list as the file holds it at the close.
        StoredListCase{"TheOtherCopysCommandsFollowThisCopys",
                       mru_file({"a", "b"}),
                       {"x", "y"},
                       false,
                       mru_file({"y", "x", "other", "a", "b"}),
                       mru_file({"other", "a", "b"})},
        StoredListCase{"DuplicatesGoWhateverTheirCase",
                       mru_file({"a"}),
                       {"Game.exe"},
                       false,
                       mru_file({"Game.exe", "a", ""}),
                       mru_file({"GAME.EXE", "a", "game.exe"})},
        StoredListCase{"TwentyAreKept",
                       "",
                       {"x", "y"},
                       false,
                       mru_file(joined({"y", "x"}, numbered("o", 18))),
                       mru_file(numbered("o", 20))},
        StoredListCase{"ACommandTheOtherCopyDroppedComesBackOnlyIfConfirmedHere",
                       mru_file({"a", "b"}),
                       {"b"},
                       false,
                       mru_file({"b", "c"}),
                       mru_file({"c"})},
        StoredListCase{
            "OtherSectionsStayAsTheOtherCopyLeftThem",
            mru_file({"a"}),
            {"x"},
            false,
            "; theirs\n[Dimensions]\nStartupSizeX=512\n" + mru_file({"x", "z"}, "[End]\nk=v\n"),
            "; theirs\n[Dimensions]\nStartupSizeX=512\n" + mru_file({"z"}, "[End]\nk=v\n")},
        StoredListCase{"EmptyListDropsTheStoredListAsItIsAtTheClose",
                       mru_file({"a", "b"}),
                       {"x"},
                       true,
                       mru_file({"x", "", ""}),
                       mru_file({"other", "a", "b"})}),
    [](const auto& info) { return std::string(info.param.name); });

// No settings file is written first, so the second start can only get the two commands from the
// file that the first close created.
TEST_F(RecentCommands, TheListSurvivesARestart) {
  install_nebbo();
  start_shell();
  confirm("one.exe");
  confirm("two.exe");
  close_shell();
  start_shell();
  EXPECT_EQ(items(), (Items{"two.exe", "one.exe"}));
}

TEST_F(RecentCommands, AFailedWriteAtCloseIsReportedAndTheShellStillEnds) {
  // A directory stands where the settings file belongs, so the save cannot put a file there.
  fs::create_directories(fs::path(session().config_dir()) / "nebbo.ini");
  install_nebbo();
  start_shell();
  confirm("game.exe");
  close_shell();
  EXPECT_EQ(close_message(), "Could not write ini");
  EXPECT_FALSE(session().running());
}

TEST_F(RecentCommands, AQuitRequestWritesTheListLikeClose) {
  install_nebbo();
  start_shell();
  confirm("game.exe");
  // No close command is sent here; the quit request alone has to save the list and end the shell.
  session().quit_request();
  EXPECT_FALSE(session().running());
  EXPECT_EQ(ini(), mru_file({"game.exe"}));
}

TEST_F(RecentCommands, AQuitRequestWhileTheSystemMenuIsOpenStillEndsTheShell) {
  install_nebbo();
  start_shell();
  confirm("game.exe");
  // Alt+Space opens the system menu, which holds the mouse capture while it is up. The capture
  // check makes sure the quit request really arrives during the menu.
  session().key(VK_SPACE, static_cast<unsigned>(platform::Modifier::alt));
  ASSERT_TRUE(GetCapture()) << "the system menu did not open";
  session().quit_request();
  EXPECT_FALSE(session().running());
  EXPECT_EQ(ini(), mru_file({"game.exe"}));
}

TEST_F(RecentCommands, TheDesktopsCloseRequestWritesTheList) {
  install_nebbo();
  start_shell();
  confirm("game.exe");
  // This request is addressed to the main window, unlike the quit request, and must lead to the
  // same saved file.
  session().close_request(main_window());
  EXPECT_FALSE(session().running());
  EXPECT_EQ(ini(), mru_file({"game.exe"}));
}

}  // namespace
}  // namespace shell_tests
