// The setup dialog: the size check on a 640 x 480 screen, the size fields' filter, the mouse
// options, what OK writes and in which order, the restart notice, and Cancel.
#include "scenario/shell_fixture.h"

namespace shell_tests {
namespace {

// Drives the setup dialog through a running shell. A test writes nebbo.ini first if it needs one,
// starts the shell, opens the dialog from the system menu, works the controls, and then compares
// what the controls show with what the file holds. open_setup has to run before the other helpers,
// because they work on the handle it stores in setup_. The parameterized suites derived from this
// fixture send tables of typed sizes, stored files and flags along that same path.
class SetupDialog : public ShellTest {
 protected:
  // Overwrites setup_ on each call, so a dialog opened a second time replaces the stale handle of
  // the first. Callers assert the result before they touch a control through it.
  HWND open_setup() {
    system_command(IDM_SETUP);
    setup_ = session().find_window("Setup Nebbo");
    return setup_;
  }
  HWND item(int id) const { return GetDlgItem(setup_, id); }
  bool checked(int id) const { return IsDlgButtonChecked(setup_, id) != 0; }
  void click(int id) { session().click_center(item(id)); }
  std::string field(int id) { return session().text(item(id)); }
  // Reads through the profile API rather than the raw text, so the section is found whatever its
  // case. The default "<absent>" tells a missing key from one with an empty value.
  std::string stored(LPCSTR section, LPCSTR key) {
    char value[260];
    GetPrivateProfileString(section, key, "<absent>", value, sizeof value, "nebbo.ini");
    return value;
  }
  // Searches anew, since setup_ keeps its value after the dialog has closed. The last operand
  // keeps two null handles from counting as an open dialog.
  bool setup_open() { return session().find_window("Setup Nebbo") == setup_ && setup_; }

  // Handle from the latest open_setup call; it has no meaning before that call.
  HWND setup_;
};

// ---- the size check

enum class Outcome { accepted, refusedX, refusedY };

// x and y are typed as they stand. The outcome also says which field must get the focus after a
// refusal.
struct SizeCase {
  const char* name;
  std::string x;
  std::string y;
  Outcome outcome;
};
// GoogleTest finds this overload by its name and prints the case's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const SizeCase& c, std::ostream* out) {
  *out << c.name;
}

class SizeCheck : public SetupDialog, public ::testing::WithParamInterface<SizeCase> {};

// An accepted size closes the dialog and reaches the file. A refused one must bring the message
// box, keep the dialog open, point at the wrong field and leave the file alone.
TEST_P(SizeCheck, OkAcceptsOnlySizesInsideTheScreen) {
  const SizeCase& c = GetParam();
  start_shell();
  ASSERT_TRUE(open_setup());
  replace_text(item(IDC_SIZE_X), c.x);
  replace_text(item(IDC_SIZE_Y), c.y);
  // Proves that the key filter and the four-character limit let the whole text through; otherwise
  // OK would be judging another value than the case names.
  ASSERT_EQ(field(IDC_SIZE_X), c.x);
  ASSERT_EQ(field(IDC_SIZE_Y), c.y);
  click(IDOK);

  if (c.outcome == Outcome::accepted) {
    EXPECT_FALSE(setup_open());
    // The text is stored, not the number read from it: "0300" comes back as "0300", not "300".
    EXPECT_EQ(stored("Dimensions", "StartupSizeX"), c.x) << "stored as typed";
    EXPECT_EQ(stored("Dimensions", "StartupSizeY"), c.y);
    return;
  }
  // The box has to be answered before the checks below, which look at the dialog's own focus and
  // selection.
  EXPECT_EQ(answer_message_box(), "Invalid size!");
  EXPECT_TRUE(setup_open());
  int wrong = c.outcome == Outcome::refusedX ? IDC_SIZE_X : IDC_SIZE_Y;
  EXPECT_EQ(session().focus(), item(wrong));
  // EM_GETSEL packs the start of the selection in the low word and its end in the high word. With
  // "640" fully selected they are 0 and 3.
  LRESULT selection = SendMessage(item(wrong), EM_GETSEL, 0, 0);
  EXPECT_EQ(LOWORD(selection), 0);
  // The end counts only if the selection starts at 0. An empty field passes with 0 and 0.
  EXPECT_EQ(LOWORD(selection) == 0 ? HIWORD(selection) : 0, field(wrong).size()) << "all selected";
  EXPECT_EQ(ini(), "") << "nothing is written";
  click(IDCANCEL);
}

// The pairs at the borders fix the range: widths 101 to 639 and heights 28 to 479 pass, while 100,
// 640, 27 and 480 do not. With both fields wrong the width is reported, so it is checked first. A
// leading blank, zero or plus sign is accepted, but an empty field, a lone minus and a blank
// between digits are refused.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SizeCheck,
    ::testing::Values(SizeCase{"ScreenWidth", "640", "200", Outcome::refusedX},
                      SizeCase{"JustInside", "639", "479", Outcome::accepted},
                      SizeCase{"ScreenHeight", "300", "480", Outcome::refusedY},
                      SizeCase{"LeadingZero", "0300", "200", Outcome::accepted},
                      SizeCase{"LoneMinus", "-", "200", Outcome::refusedX},
                      SizeCase{"LeadingBlank", " 300", "200", Outcome::accepted},
                      SizeCase{"BlankInside", "3 00", "200", Outcome::refusedX},
                      SizeCase{"EmptyX", "", "200", Outcome::refusedX},
                      SizeCase{"EmptyY", "300", "", Outcome::refusedY},
                      SizeCase{"BothWrongNamesX", "640", "480", Outcome::refusedX},
                      SizeCase{"MinimumWidth", "100", "200", Outcome::refusedX},
                      SizeCase{"AboveMinimumWidth", "101", "200", Outcome::accepted},
                      SizeCase{"MinimumHeight", "300", "27", Outcome::refusedY},
                      SizeCase{"AboveMinimumHeight", "300", "28", Outcome::accepted},
                      SizeCase{"PlusSign", "+300", "200", Outcome::accepted},
                      SizeCase{"Negative", "-300", "200", Outcome::refusedX}),
    [](const auto& info) { return std::string(info.param.name); });

// file is the whole ini text before the start; shownX and shownY are what the fields must hold
// before anything is typed.
struct StoredSizeCase {
  const char* name;
  std::string file;
  std::string shownX;
  std::string shownY;
  Outcome outcome;
};
void PrintTo(const StoredSizeCase& c, std::ostream* out) {
  *out << c.name;
}

class StoredSize : public SetupDialog, public ::testing::WithParamInterface<StoredSizeCase> {};

// Presses OK without editing, so the size that is checked is the one that came from the file.
// Typing stops at four characters, yet a stored 12345 must appear with all five digits.
TEST_P(StoredSize, AStoredSizeIsShownWholeAndCheckedWhole) {
  const StoredSizeCase& c = GetParam();
  write_ini(c.file);
  start_shell();
  ASSERT_TRUE(open_setup());
  EXPECT_EQ(field(IDC_SIZE_X), c.shownX);
  EXPECT_EQ(field(IDC_SIZE_Y), c.shownY);
  click(IDOK);
  if (c.outcome == Outcome::accepted) {
    EXPECT_FALSE(setup_open());
    return;
  }
  EXPECT_EQ(answer_message_box(), "Invalid size!");
  EXPECT_EQ(session().focus(), item(c.outcome == Outcome::refusedX ? IDC_SIZE_X : IDC_SIZE_Y));
  // Comparing the whole file shows that the refused OK wrote no other setting either.
  EXPECT_EQ(ini(), c.file) << "a five-digit size is refused, not cut and stored";
  click(IDCANCEL);
}

// A stored 00300 is shown as 300, so the file's value passes through a number on its way to the
// field, unlike typed text, which keeps its zeros.
INSTANTIATE_TEST_SUITE_P(
    Files, StoredSize,
    ::testing::Values(StoredSizeCase{"Defaults", "", "300", "200", Outcome::accepted},
                      StoredSizeCase{"FiveDigitWidth",
                                     "[Dimensions]\nStartupSizeX=12345\nStartupSizeY=200\n",
                                     "12345", "200", Outcome::refusedX},
                      StoredSizeCase{"FiveDigitHeight",
                                     "[Dimensions]\nStartupSizeX=300\nStartupSizeY=10000\n", "300",
                                     "10000", Outcome::refusedY},
                      StoredSizeCase{"LeadingZerosInTheFile",
                                     "[Dimensions]\nStartupSizeX=00300\nStartupSizeY=200\n", "300",
                                     "200", Outcome::accepted}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the size fields' filter

TEST_F(SetupDialog, LettersBeepAndInsertNothing) {
  start_shell();
  ASSERT_TRUE(open_setup());
  replace_text(item(IDC_SIZE_X), "");
  // The beep counter runs on through the session, so the test takes a starting value after
  // clearing the field and compares the difference.
  int beeps = session().beeps();
  session().type("aZ~");
  EXPECT_EQ(field(IDC_SIZE_X), "");
  // One beep for each of the three refused characters.
  EXPECT_EQ(session().beeps(), beeps + 3);
  click(IDCANCEL);
}

TEST_F(SetupDialog, DigitsBlanksAndSignsPassWithoutABeep) {
  start_shell();
  ASSERT_TRUE(open_setup());
  replace_text(item(IDC_SIZE_Y), "");
  int beeps = session().beeps();
  // These four characters fill the field, so the "1" typed next is dropped by the length limit.
  // That drop makes no beep either, as the last check shows.
  session().type("-+ 9");
  EXPECT_EQ(field(IDC_SIZE_Y), "-+ 9");
  session().type("1");
  EXPECT_EQ(field(IDC_SIZE_Y), "-+ 9") << "four characters at most";
  // Backspace takes the 9 and leaves "-+ ", Left steps before the blank, and Delete removes it.
  session().key(VK_BACK);
  session().key(VK_LEFT);
  session().key(VK_DELETE);
  EXPECT_EQ(field(IDC_SIZE_Y), "-+") << "editing keys work";
  EXPECT_EQ(session().beeps(), beeps);
  click(IDCANCEL);
}

TEST_F(SetupDialog, APastedTextIsNotFiltered) {
  start_shell();
  ASSERT_TRUE(open_setup());
  replace_text(item(IDC_SIZE_X), "");
  // The filter works on typed characters only, so a paste brings the letter in. OK then accepts
  // "300x" and stores it with the letter, which means the size check does not demand digits alone.
  session().display().set_clipboard_text("300x");
  SendMessage(item(IDC_SIZE_X), WM_PASTE, 0, 0);
  session().idle();
  EXPECT_EQ(field(IDC_SIZE_X), "300x");
  click(IDOK);
  EXPECT_FALSE(setup_open());
  EXPECT_EQ(stored("Dimensions", "StartupSizeX"), "300x");
}

// ---- mouse options

TEST_F(SetupDialog, WithoutAFileTheThreeButtonBoxIsOnAndTheRightButtonGroupOff) {
  start_shell();
  ASSERT_TRUE(open_setup());
  EXPECT_TRUE(checked(IDC_THREE_BUTTON));
  EXPECT_FALSE(checked(IDC_MAXIMIZE));
  EXPECT_FALSE(checked(IDC_DEFAULT_SIZE));
  EXPECT_FALSE(IsWindowEnabled(item(IDC_MAXIMIZE)));
  EXPECT_FALSE(IsWindowEnabled(item(IDC_DEFAULT_SIZE)));
  // GetDlgItem returns the first child with the given id, so this relies on the group box coming
  // before any other control that has id -1.
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(setup_, -1))) << "the group box \"Right button\"";
  EXPECT_TRUE(checked(IDC_USE_CTL3D));
  EXPECT_TRUE(checked(IDC_QUICK_LAUNCH));
  EXPECT_EQ(session().focus(), item(IDOK));

  // Clearing the box enables the two choices and marks one of them. With no file that is the
  // default, Maximize.
  click(IDC_THREE_BUTTON);
  EXPECT_FALSE(checked(IDC_THREE_BUTTON));
  EXPECT_TRUE(IsWindowEnabled(item(IDC_MAXIMIZE)));
  EXPECT_TRUE(checked(IDC_MAXIMIZE)) << "the default choice";
  EXPECT_FALSE(checked(IDC_DEFAULT_SIZE));
  click(IDCANCEL);
}

TEST_F(SetupDialog, FlagsCountAnyNumberButZeroAsOnAndWordsAsOff) {
  // 2 is not zero and counts as on; "yes" and "no" are not numbers and count as off. Maximize has
  // no entry, so its default is marked once the three-button box is off.
  write_ini("[Preferences]\n3DControls=2\nQuickLaunch=yes\n\n[MouseType]\nThreeButtonMouse=no\n");
  start_shell();
  ASSERT_TRUE(open_setup());
  EXPECT_TRUE(checked(IDC_USE_CTL3D));
  EXPECT_FALSE(checked(IDC_QUICK_LAUNCH));
  EXPECT_FALSE(checked(IDC_THREE_BUTTON)) << "read from \"Mousetype\", the same section";
  EXPECT_TRUE(checked(IDC_MAXIMIZE));
  click(IDCANCEL);
}

TEST_F(SetupDialog, ClearingTheThreeButtonBoxShowsTheFilesChoiceNotTheLastShown) {
  write_ini("[Mousetype]\nThreeButtonMouse=0\n\n[RightButton]\nMaximize=0\n");
  start_shell();
  ASSERT_TRUE(open_setup());
  EXPECT_FALSE(checked(IDC_THREE_BUTTON));
  EXPECT_TRUE(checked(IDC_DEFAULT_SIZE));
  EXPECT_TRUE(IsWindowEnabled(item(IDC_DEFAULT_SIZE)));

  // Makes the shown choice differ from the file's Maximize=0, so that the last two checks can tell
  // which of the two comes back.
  click(IDC_MAXIMIZE);
  ASSERT_TRUE(checked(IDC_MAXIMIZE));
  click(IDC_THREE_BUTTON);
  EXPECT_FALSE(IsWindowEnabled(item(IDC_MAXIMIZE)));
  EXPECT_TRUE(checked(IDC_MAXIMIZE)) << "checking the box leaves the marks alone";
  // Clearing the box reads the choice from the file again and so discards the Maximize mark set
  // above.
  click(IDC_THREE_BUTTON);
  EXPECT_TRUE(checked(IDC_DEFAULT_SIZE)) << "as the file has it";
  EXPECT_FALSE(checked(IDC_MAXIMIZE));
  click(IDCANCEL);
}

TEST_F(SetupDialog, ReCheckedThreeButtonBoxStoresTheMarkedChoice) {
  write_ini("[RightButton]\nMaximize=0\n");
  start_shell();
  ASSERT_TRUE(open_setup());
  // Clears the box, which marks the file's choice, default size. The next click marks Maximize,
  // and the third checks the box again without touching the marks. OK therefore replaces the
  // stored 0 with 1 although the group is disabled by then.
  click(IDC_THREE_BUTTON);
  click(IDC_MAXIMIZE);
  click(IDC_THREE_BUTTON);
  ASSERT_TRUE(checked(IDC_THREE_BUTTON));
  ASSERT_TRUE(checked(IDC_MAXIMIZE));
  click(IDOK);
  EXPECT_EQ(stored("RightButton", "Maximize"), "1");
  EXPECT_EQ(stored("MouseType", "ThreeButtonMouse"), "1");
}

// written is the value the file must hold after OK: the stored one, or 1 when there was none.
struct MaximizeCase {
  const char* name;
  std::string file;
  std::string written;
};
void PrintTo(const MaximizeCase& c, std::ostream* out) {
  *out << c.name;
}

class MaximizeKept : public SetupDialog, public ::testing::WithParamInterface<MaximizeCase> {};

// With the three-button box on from the start no choice is marked; OK keeps the stored one.
TEST_P(MaximizeKept, OkWithNoChoiceMarkedKeepsTheStoredChoice) {
  write_ini(GetParam().file);
  start_shell();
  ASSERT_TRUE(open_setup());
  // With both marks off the dialog has no choice to write, which is the state this test needs; a
  // mark here would make the result prove nothing.
  ASSERT_FALSE(checked(IDC_MAXIMIZE));
  ASSERT_FALSE(checked(IDC_DEFAULT_SIZE));
  click(IDOK);
  ASSERT_FALSE(setup_open());
  EXPECT_EQ(stored("RightButton", "Maximize"), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Files, MaximizeKept,
                         ::testing::Values(MaximizeCase{"Absent", "", "1"},
                                           MaximizeCase{"Off", "[RightButton]\nMaximize=0\n", "0"},
                                           MaximizeCase{"On", "[RightButton]\nMaximize=1\n", "1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- what OK writes

TEST_F(SetupDialog, OkWritesEverySettingInOrder) {
  start_shell();
  ASSERT_TRUE(open_setup());
  click(IDOK);
  ASSERT_FALSE(setup_open());
  // Compares the whole text, so the order of sections and keys is checked along with the values.
  EXPECT_EQ(ini(),
            "[Dimensions]\nStartupSizeX=300\nStartupSizeY=200\n"
            "[MouseType]\nThreeButtonMouse=1\n"
            "[Preferences]\n3DControls=1\nQuickLaunch=1\n"
            "[RightButton]\nMaximize=1\n");
}

TEST_F(SetupDialog, OkWritesWhatTheDialogShows) {
  // Sections already in the file keep their place and spelling, so [Mousetype] stays as it is. The
  // missing ones, Dimensions and RightButton, are added at the end.
  write_ini("[Preferences]\n3DControls=0\nQuickLaunch=0\n\n[Mousetype]\nThreeButtonMouse=0\n");
  start_shell();
  ASSERT_TRUE(open_setup());
  replace_text(item(IDC_SIZE_X), "512");
  replace_text(item(IDC_SIZE_Y), "384");
  click(IDC_DEFAULT_SIZE);
  // Turns the box from the file's 0 to 1, which is why the restart notice appears below.
  click(IDC_USE_CTL3D);
  click(IDOK);
  EXPECT_EQ(answer_message_box(), "Restart RiverOduzu to see changes!");
  ASSERT_FALSE(setup_open());
  EXPECT_EQ(ini(),
            "[Preferences]\n3DControls=1\nQuickLaunch=0\n\n[Mousetype]\nThreeButtonMouse=0\n"
            "[Dimensions]\nStartupSizeX=512\nStartupSizeY=384\n"
            "[RightButton]\nMaximize=0\n");
}

TEST_F(SetupDialog, AFailedWriteIsReportedAndTheDialogStaysOpen) {
  start_shell();
  // A directory under the file's name makes the write fail even for root, whom permission bits
  // would not stop. It is created after the start, so the shell starts without it.
  fs::create_directories(fs::path(session().config_dir()) / "nebbo.ini");
  ASSERT_TRUE(open_setup());
  click(IDOK);
  EXPECT_EQ(answer_message_box(), "Could not write ini");
  EXPECT_TRUE(setup_open());
  click(IDCANCEL);
  EXPECT_FALSE(setup_open());
}

// ---- the restart notice

struct RestartCase {
  const char* name;
  std::string file;
  bool toggle;  // click "Use CTL3D.DLL" before OK
  bool notice;
};
void PrintTo(const RestartCase& c, std::ostream* out) {
  *out << c.name;
}

class RestartNotice : public SetupDialog, public ::testing::WithParamInterface<RestartCase> {};

// An empty answer means that no box was shown. The dialog must close in both cases, since the
// notice does not hold back OK.
TEST_P(RestartNotice, ComparesTheBoxWithTheValueReadAtStart) {
  write_ini(GetParam().file);
  start_shell();
  ASSERT_TRUE(open_setup());
  if (GetParam().toggle)
    click(IDC_USE_CTL3D);
  click(IDOK);
  EXPECT_EQ(answer_message_box(), GetParam().notice ? "Restart RiverOduzu to see changes!" : "");
  EXPECT_FALSE(setup_open());
}

// In StoredAsTwo the box is on for 2, but a checked box stands for 1. The two differ, so the
// notice comes although nothing was clicked.
INSTANTIATE_TEST_SUITE_P(
    Files, RestartNotice,
    ::testing::Values(RestartCase{"DefaultUnchanged", "", false, false},
                      RestartCase{"TurnedOff", "", true, true},
                      RestartCase{"OffUnchanged", "[Preferences]\n3DControls=0\n", false, false},
                      RestartCase{"TurnedOn", "[Preferences]\n3DControls=0\n", true, true},
                      RestartCase{"StoredAsTwo", "[Preferences]\n3DControls=2\n", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupDialog, TheNoticeComesAgainUntilTheShellRestarts) {
  start_shell();
  ASSERT_TRUE(open_setup());
  click(IDC_USE_CTL3D);
  click(IDOK);
  EXPECT_EQ(answer_message_box(), "Restart RiverOduzu to see changes!");
  ASSERT_TRUE(open_setup());
  EXPECT_FALSE(checked(IDC_USE_CTL3D));
  // Nothing changed in this second round, yet the box is off while the value read at the start was
  // on. The comparison is with that value, not with the file, which already holds 0.
  click(IDOK);
  EXPECT_EQ(answer_message_box(), "Restart RiverOduzu to see changes!");
}

// ---- Cancel and quick launch

TEST_F(SetupDialog, CancelLeavesTheFileButNotTheQuickLaunchClick) {
  fs::path dir = binDir_ / "programs";
  fs::create_directories(dir);
  std::ofstream(dir / "game.exe") << "MZ";
  std::string program = (dir / "game.exe").string();
  install_nebbo();
  start_shell();

  ASSERT_TRUE(open_setup());
  replace_text(item(IDC_SIZE_X), "555");
  // Turns quick launch off in the running shell at the click itself. Cancel undoes the typed 555
  // but not this.
  click(IDC_QUICK_LAUNCH);
  click(IDCANCEL);
  ASSERT_FALSE(setup_open());
  EXPECT_EQ(ini(), "") << "Cancel writes nothing";

  // The next browse honours the cancelled click: the path is only shown.
  system_command(IDM_BROWSE);
  HWND browse = session().find_window("Browse");
  ASSERT_TRUE(browse);
  replace_text(GetDlgItem(browse, 0x480), program);
  session().key(VK_RETURN);
  EXPECT_EQ(box_text(), program);

  // The dialog shows the file's value again; confirming it keeps the running flag as it was.
  ASSERT_TRUE(open_setup());
  // The file still has no entry, so the box shows the default, on, while the running flag is off.
  // Without a click the flag stays off, even though OK now writes 1.
  EXPECT_TRUE(checked(IDC_QUICK_LAUNCH));
  EXPECT_EQ(field(IDC_SIZE_X), "300");
  click(IDOK);
  EXPECT_EQ(stored("Preferences", "QuickLaunch"), "1");
  system_command(IDM_BROWSE);
  browse = session().find_window("Browse");
  ASSERT_TRUE(browse);
  replace_text(GetDlgItem(browse, 0x480), program);
  session().key(VK_RETURN);
  // One check at the end covers both browses, because a launch by either would show up before the
  // marker.
  EXPECT_TRUE(launches_before_marker().empty()) << "no quick launch after either browse";
}

TEST_F(SetupDialog, TurningQuickLaunchOnTakesEffectAtOnce) {
  write_ini("[Preferences]\nQuickLaunch=0\n");
  fs::path dir = binDir_ / "programs";
  fs::create_directories(dir);
  std::ofstream(dir / "game.exe") << "MZ";
  install_nebbo();
  start_shell();
  ASSERT_TRUE(open_setup());
  // The reverse case: the file says 0 and Cancel leaves it so, but the click alone makes the next
  // browse start the program.
  click(IDC_QUICK_LAUNCH);
  click(IDCANCEL);
  system_command(IDM_BROWSE);
  HWND browse = session().find_window("Browse");
  ASSERT_TRUE(browse);
  replace_text(GetDlgItem(browse, 0x480), (dir / "game.exe").string());
  session().key(VK_RETURN);
  EXPECT_EQ(wait_for_launches(1), (std::vector<Launch>{{1, (dir / "game.exe").string()}}));
}

TEST_F(SetupDialog, EscapeAndTheCloseCommandCancel) {
  start_shell();
  ASSERT_TRUE(open_setup());
  session().key(VK_ESCAPE);
  EXPECT_FALSE(setup_open());
  ASSERT_TRUE(open_setup());
  // A posted message only waits in the queue, so idle has to run the loop before the result can be
  // checked.
  PostMessage(setup_, WM_SYSCOMMAND, SC_CLOSE, 0);
  session().idle();
  EXPECT_FALSE(setup_open());
  EXPECT_EQ(ini(), "");
}

}  // namespace
}  // namespace shell_tests
