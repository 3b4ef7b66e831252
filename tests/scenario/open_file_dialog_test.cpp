// The open-file dialog on a directory tree of its own, driven as a person would: reading the
// lists, typing names and patterns, changing directories and file types, and what the caller
// gets back.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "controls/list_box.h"
#include "gdi/gdi_state.h"
#include "kernel/kernel_state.h"
#include "kernel/procedure_table.h"
#include "platform/win16.h"
#include "scenario/desktop_shot.h"
#include "support/session.h"
#include "user/services.h"
#include "user/user_state.h"
#include "user/window_manager.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Session;

// Control ids inside the dialog, given to GetDlgItem. The tests reach the fields by these numbers,
// so the dialog has to keep them.
constexpr int kFileNameEdit = 0x480;
constexpr int kFileList = 0x460;
constexpr int kDirectoryList = 0x461;
constexpr int kFileTypeCombo = 0x470;
constexpr int kDirectoryText = 0x440;

constexpr DWORD kCaptioned = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
const win16::DialogTemplate kDialogs[] = {
    {600, kCaptioned, 10, 10, 150, 40, "Browse owner", "MS Sans Serif", 8, {}},
};
const win16::ModuleDefinition kModule{"OPENER", "Open dialog tests", kDialogs, {}, {}};

// Private messages for the owner: kBrowse opens the dialog from inside the owner's procedure, and
// kPing is counted to show that messages still arrive while it is open.
constexpr UINT kBrowse = WM_USER + 20;
constexpr UINT kPing = WM_USER + 21;
// Pairs of label and pattern, each ended by a zero byte; the literal's own final zero makes the
// double zero that ends the list. It must stay an array, since copying it as a C string would stop
// after "Executables". Filter indexes count the pairs from 1, so "All Files" is 2.
const char kFilters[] = "Executables\0*.exe;*.com;*.pif\0All Files\0*.*\0";

// What the owner asks for and what it got back.
struct Browse {
  // All of this is static because the owner's procedure cannot reach the fixture, and because the
  // request points into the two buffers, which must live as long as the dialog is open.
  static inline OPENFILENAME request;
  static inline char file[260];
  static inline char title[512];
  static inline std::vector<BOOL> results;
  static inline DWORD error = 0;
  static inline int pings = 0;
  static inline HINSTANCE instance;

  // Puts the request back to a known state and must run before kBrowse is posted. open does both;
  // a test that needs other sizes or flags calls this, changes the request and posts the message
  // itself.
  static void prepare(const std::string& initial) {
    request = OPENFILENAME{};
    request.lStructSize = 72;
    request.lpstrFilter = kFilters;
    request.lpstrFile = file;
    request.nMaxFile = sizeof file;
    request.lpstrFileTitle = title;
    request.nMaxFileTitle = sizeof title;
    request.lpstrTitle = "Browse";
    request.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
    request.lpstrDefExt = "exe";
    // Copies at most 259 bytes and fills the rest of them with zeros, so nothing of a longer name
    // from an earlier test remains. The last byte is not written here.
    std::strncpy(file, initial.c_str(), sizeof file - 1);
    // A marker: a test that still finds this word knows that the dialog did not write the title.
    std::strcpy(title, "untouched");
    results.clear();
    error = 0;
    pings = 0;
  }
};

// GetOpenFileName waits inside the kBrowse case until the dialog closes, so this procedure is
// entered again for messages that arrive meanwhile, such as kPing.
BOOL CALLBACK browse_owner(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case kBrowse:
      // Set here and not in prepare, because this is where the owner's handle is at hand.
      Browse::request.hwndOwner = hwnd;
      Browse::results.push_back(GetOpenFileName(&Browse::request));
      // Read straight after the call, before another common dialog can replace it. It is what
      // tells a failure from a cancel, as both return FALSE.
      Browse::error = CommDlgExtendedError();
      return TRUE;
    case kPing:
      ++Browse::pings;
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDCANCEL)
        EndDialog(hwnd, 0);
      return TRUE;
    default:
      return FALSE;
  }
}

// Makes a file of one byte. The directory must exist already, since the stream creates none and
// its failure is not reported.
void touch(const fs::path& file) {
  std::ofstream(file) << "x";
}

// Builds a fresh directory tree, opens an owner over which the dialog can appear, and removes the
// tree afterwards. A test calls open first; the helpers below it work on the handle kept in
// `dialog`.
class OpenFileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Choosing a file changes the working directory of the whole process, so it is saved here and
    // put back in TearDown.
    saved_directory = fs::current_path();
    // mkdtemp replaces the X's in place with a unique ending, so it needs a writable string and
    // not a temporary.
    std::string pattern = (fs::temp_directory_path() / "open-dialog-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // Resolves symbolic links in the temporary path. The tests compare whole paths as text with
    // what the dialog returns, and the same directory spelt in two ways would not match.
    root = fs::canonical(pattern);
    // Chosen for the edge cases: extensions in capitals, a hidden file, a text file to be filtered
    // out, and "startme" both with and without an extension.
    for (const char* name : {"game.exe", "Setup.EXE", "tool.com", "run.pif", "readme.txt",
                             "notes.TXT", ".hidden.exe", "launch.exe", "startme", "startme.exe"}) {
      touch(root / name);
    }
    fs::create_directories(root / "sub" / "deeper");
    fs::create_directories(root / "Zeta");
    fs::create_directories(root / ".secret");
    touch(root / "sub" / "inner.exe");
    touch(root / "sub" / "inner.txt");
    touch(root / ".secret" / "x.exe");

    Browse::instance = session.register_module(kModule);
    session.run([] {
      FARPROC p = MakeProcInstance(browse_owner, Browse::instance);
      DialogBox(Browse::instance, MAKEINTRESOURCE(600), HWND(), p);
      FreeProcInstance(p);
    });
    owner = session.find_window("Browse owner");
    ASSERT_TRUE(owner);
  }

  void TearDown() override {
    // Cancels the newest window first, since the ones beneath are disabled. Owner, dialog and a
    // message box make three levels; the limit of four stops the loop if a window will not close.
    for (int level = 0; level < 4 && session.running() && !session.top_levels().empty(); ++level) {
      PostMessage(session.top_levels().back(), WM_COMMAND, IDCANCEL, 0);
      session.idle();
    }
    // Leave the tree before deleting it, as a test may have made one of its directories the
    // current one.
    fs::current_path(saved_directory);
    std::error_code ignored;
    // With an error code to fill, remove_all does not throw for a file it cannot delete.
    fs::remove_all(root, ignored);
  }

  // Opens the dialog with `initial` in the file buffer (the tree's root by default).
  HWND open(const std::string& initial = "") {
    // The buffer's first content tells the dialog where to start, so an empty argument is replaced
    // by the root; otherwise the lists would depend on where the tests were started.
    Browse::prepare(initial.empty() ? root.string() : initial);
    PostMessage(owner, kBrowse, 0, 0);
    session.idle();
    dialog = session.find_window("Browse");
    // The handle is null if no window titled "Browse" appeared, so callers wrap open in
    // ASSERT_TRUE.
    return dialog;
  }

  // Asks the list box for its strings one by one, in the order shown, so the tests check sorting
  // as well as content.
  std::vector<std::string> list(int id) {
    const HWND box = GetDlgItem(dialog, id);
    std::vector<std::string> items;
    const int count = static_cast<int>(SendMessage(box, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char text[260] = {};
      SendMessage(box, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      items.emplace_back(text);
    }
    return items;
  }
  std::vector<std::string> files() { return list(kFileList); }
  std::vector<std::string> directories() { return list(kDirectoryList); }
  std::string field() { return session.text(GetDlgItem(dialog, kFileNameEdit)); }

  // Replaces the File Name field's text as a person would, then presses Enter.
  void enter_name(const std::string& text) {
    // The click brings the focus but leaves the caret where it landed. Home and then Shift+End
    // select the whole text from any position, and Delete empties the field before typing.
    session.click_center(GetDlgItem(dialog, kFileNameEdit));
    session.key(VK_HOME);
    session.key(VK_END, static_cast<unsigned>(platform::Modifier::shift));
    session.key(VK_DELETE);
    session.type(text);
    session.key(VK_RETURN);
  }

  void double_click_item(int id, int index) {
    // Aims at the middle of a row: 2 pixels for the edge, the rows above, then half a row. With
    // rows 16 high, index 1 gives 2 + 16 + 8 = 26. The row must be in view, as nothing is
    // scrolled.
    const int h = platform::controls::list_item_height();
    session.double_click(GetDlgItem(dialog, id), 10, 2 + index * h + h / 2);
  }

  Session session;
  fs::path saved_directory;
  fs::path root;
  HWND owner;
  HWND dialog;
};

TEST_F(OpenFileDialogTest, ListsMatchingFilesAndDirectoriesSortedAndHidesHiddenOnes) {
  ASSERT_TRUE(open());
  // Letter case counts neither for matching nor for sorting: "*.exe" takes "Setup.EXE", which
  // stands after "run.pif", where plain byte order would put it first.
  EXPECT_EQ(files(), (std::vector<std::string>{"game.exe", "launch.exe", "run.pif", "Setup.EXE",
                                               "startme.exe", "tool.com"}));
  // Directories are shown in brackets with the parent first, and ".secret" is left out like the
  // hidden file.
  EXPECT_EQ(directories(), (std::vector<std::string>{"[..]", "[sub]", "[Zeta]"}));
  EXPECT_EQ(field(), "*.exe;*.com;*.pif");
  const std::string path = session.text(GetDlgItem(dialog, kDirectoryText));
  EXPECT_NE(path.find(root.filename().string()), std::string::npos) << path;
  EXPECT_EQ(session.text(GetDlgItem(dialog, kFileTypeCombo)), "Executables");
  EXPECT_FALSE(IsWindowEnabled(owner));
}

TEST_F(OpenFileDialogTest, AnotherFileTypeRefillsTheList) {
  ASSERT_TRUE(open());
  session.click_center(GetDlgItem(dialog, kFileTypeCombo));
  session.key(VK_DOWN);
  // Enter is pressed only if the list is still down, to accept the choice. With the list closed it
  // would go to the dialog's default button instead.
  if (SendDlgItemMessage(dialog, kFileTypeCombo, CB_GETDROPPEDSTATE, 0, 0))
    session.key(VK_RETURN);
  EXPECT_EQ(session.text(GetDlgItem(dialog, kFileTypeCombo)), "All Files");
  // "*.*" takes names without a dot too, so "startme" is listed; the hidden file still is not.
  EXPECT_EQ(files(), (std::vector<std::string>{"game.exe", "launch.exe", "notes.TXT", "readme.txt",
                                               "run.pif", "Setup.EXE", "startme", "startme.exe",
                                               "tool.com"}));
  EXPECT_EQ(field(), "*.*");
  enter_name("notes.TXT");
  ASSERT_EQ(Browse::results, (std::vector<BOOL>{TRUE}));
  EXPECT_EQ(Browse::request.nFilterIndex, 2u);  // the type in force, counted from 1
}

TEST_F(OpenFileDialogTest, TheFileTypeFieldTakesNoTyping) {
  ASSERT_TRUE(open());
  session.click_center(GetDlgItem(dialog, kFileTypeCombo));
  // Letters and Backspace are both tried, because a field that can be edited would change with
  // either.
  session.type("zz");
  session.key(VK_BACK);
  EXPECT_EQ(session.text(GetDlgItem(dialog, kFileTypeCombo)), "Executables");
  if (SendDlgItemMessage(dialog, kFileTypeCombo, CB_GETDROPPEDSTATE, 0, 0))
    session.key(VK_ESCAPE);
}

TEST_F(OpenFileDialogTest, ATypedPatternBecomesTheFilter) {
  ASSERT_TRUE(open());
  // A name with wildcards is a filter and not a choice, so the dialog must stay open and results
  // stay empty. Capitals in the pattern still find "readme.txt".
  enter_name("*.TXT");
  ASSERT_TRUE(IsWindow(dialog));
  EXPECT_EQ(files(), (std::vector<std::string>{"notes.TXT", "readme.txt"}));
  // The blank after the semicolon must not become part of the second pattern, or "run.pif" would
  // be missing.
  enter_name("*.com; *.pif");
  EXPECT_EQ(files(), (std::vector<std::string>{"run.pif", "tool.com"}));
  // A pattern with a path does two things: it enters "sub" and filters there. The field then keeps
  // only the pattern.
  enter_name("sub/*.txt");
  EXPECT_EQ(files(), (std::vector<std::string>{"inner.txt"}));
  EXPECT_EQ(field(), "*.txt");
  EXPECT_TRUE(Browse::results.empty());
}

TEST_F(OpenFileDialogTest, DirectoriesChangeByDoubleClickEnterAndTypedNames) {
  ASSERT_TRUE(open());
  // Row 1, since row 0 is the parent entry.
  double_click_item(kDirectoryList, 1);  // [sub]
  // The file type in force survives the change of directory, so "inner.txt" stays out.
  EXPECT_EQ(files(), (std::vector<std::string>{"inner.exe"}));
  EXPECT_EQ(directories(), (std::vector<std::string>{"[..]", "[deeper]"}));
  EXPECT_NE(session.text(GetDlgItem(dialog, kDirectoryText)).find("sub"), std::string::npos);

  double_click_item(kDirectoryList, 0);  // [..]
  EXPECT_EQ(directories(), (std::vector<std::string>{"[..]", "[sub]", "[Zeta]"}));

  // A typed name that is a directory is entered, not handed back as the chosen file.
  enter_name("sub/deeper");
  EXPECT_TRUE(files().empty());
  EXPECT_EQ(directories(), (std::vector<std::string>{"[..]"}));
  // Two levels up from "sub/deeper" is the root again, so the full list of directories must
  // return.
  enter_name("../..");
  EXPECT_EQ(directories(), (std::vector<std::string>{"[..]", "[sub]", "[Zeta]"}));
  // After a directory has been typed, the field shows the filter again.
  EXPECT_EQ(field(), "*.exe;*.com;*.pif");

  // The keyboard: into the directory list, down to [Zeta], Enter.
  session.click(GetDlgItem(dialog, kDirectoryList), 10, 3);
  // The click landed on row 0, so two steps down reach row 2, "[Zeta]".
  session.key(VK_DOWN);
  session.key(VK_DOWN);
  session.key(VK_RETURN);
  EXPECT_EQ(directories(), (std::vector<std::string>{"[..]"}));
  EXPECT_NE(session.text(GetDlgItem(dialog, kDirectoryText)).find("Zeta"), std::string::npos);
  EXPECT_TRUE(Browse::results.empty());
}

// Checks everything the caller receives for one choice: the full path, the bare name, the two
// offsets, the error code and the new working directory.
TEST_F(OpenFileDialogTest, ChoosingAFileHandsBackItsPathNameAndOffsetsAndEntersItsDirectory) {
  ASSERT_TRUE(open());
  double_click_item(kDirectoryList, 1);  // [sub]
  enter_name("inner.exe");
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_TRUE(IsWindowEnabled(owner));
  ASSERT_EQ(Browse::results, (std::vector<BOOL>{TRUE}));
  const std::string expected = (root / "sub" / "inner.exe").string();
  EXPECT_EQ(std::string(Browse::file), expected);
  EXPECT_STREQ(Browse::title, "inner.exe");
  // Both offsets count from the start of the path. In "/t/sub/inner.exe", 16 characters long, the
  // name starts at 16 - 9 = 7 and the extension, after its dot, at 16 - 3 = 13.
  EXPECT_EQ(Browse::request.nFileOffset, expected.size() - std::strlen("inner.exe"));
  EXPECT_EQ(Browse::request.nFileExtension, expected.size() - std::strlen("exe"));
  // The process follows the dialog into the chosen file's directory; the test with OFN_NOCHANGEDIR
  // covers the opposite.
  EXPECT_EQ(fs::current_path(), root / "sub");
  EXPECT_EQ(Browse::error, 0u);
}

TEST_F(OpenFileDialogTest, ADoubleClickOnAFileChoosesIt) {
  ASSERT_TRUE(open());
  double_click_item(kFileList, 0);
  ASSERT_EQ(Browse::results, (std::vector<BOOL>{TRUE}));
  EXPECT_EQ(std::string(Browse::file), (root / "game.exe").string());
}

TEST_F(OpenFileDialogTest, AClickOnAFilePutsItsNameInTheField) {
  ASSERT_TRUE(open());
  const int h = platform::controls::list_item_height();
  // Row 3 of the sorted list, after "game.exe", "launch.exe" and "run.pif". A single click only
  // fills the field; the OK button makes the choice.
  session.click(GetDlgItem(dialog, kFileList), 10, 2 + 3 * h + h / 2);
  EXPECT_EQ(field(), "Setup.EXE");
  session.click_center(GetDlgItem(dialog, IDOK));
  EXPECT_EQ(std::string(Browse::file), (root / "Setup.EXE").string());
}

// Text typed into the field and the file it must lead to.
struct TypedCase {
  const char* name;
  const char* typed;
  const char* chosen;  // relative to the root
};
// Lets GoogleTest show the case's name in a failure instead of its bytes.
void PrintTo(const TypedCase& c, std::ostream* os) {
  *os << c.name;
}

class OpenFileTypedNames : public OpenFileDialogTest,
                           public ::testing::WithParamInterface<TypedCase> {};

TEST_P(OpenFileTypedNames, ChooseTheFileThePersonMeant) {
  ASSERT_TRUE(open());
  // The names are relative, so they are looked up in the root, where the dialog was opened.
  enter_name(GetParam().typed);
  ASSERT_EQ(Browse::results, (std::vector<BOOL>{TRUE}));
  EXPECT_EQ(std::string(Browse::file), (root / GetParam().chosen).string());
}

// The default extension is added only when the name as typed does not exist: "launch" becomes
// "launch.exe", but "startme" is a file itself and stays, although "startme.exe" is there too. A
// hidden file is missing from the list and can still be chosen by its name.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenFileTypedNames,
    ::testing::Values(TypedCase{"Exact", "game.exe", "game.exe"},
                      TypedCase{"DefaultExtensionAdded", "launch", "launch.exe"},
                      TypedCase{"ExistingNameKeptAsTyped", "startme", "startme"},
                      TypedCase{"RelativePath", "sub/inner", "sub/inner.exe"},
                      TypedCase{"HiddenFileByName", ".hidden.exe", ".hidden.exe"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenFileDialogTest, AMissingNameIsRefusedWithAMessageBoxAndTheDialogStays) {
  ASSERT_TRUE(open());
  enter_name("nosuch");
  ASSERT_TRUE(IsWindow(dialog));
  HWND box;
  // The message box has the same title as the dialog, so a search by title could find either. It
  // is picked out as the top-level window that is neither the dialog nor the owner.
  for (HWND top : session.top_levels()) {
    if (top != dialog && top != owner)
      box = top;
  }
  ASSERT_TRUE(box);
  EXPECT_EQ(session.text(box), "Browse");
  // The message names the file with the default extension added, the last form that was looked
  // for.
  EXPECT_NE(session.text(session.find_child(box, "static")).find("nosuch.exe"), std::string::npos);
  EXPECT_FALSE(IsWindowEnabled(dialog));
  EXPECT_TRUE(testing_support::save_desktop_png(session, {dialog, box}, "open-file-refused.png"));
  session.key(VK_RETURN);
  EXPECT_FALSE(IsWindow(box));
  EXPECT_TRUE(IsWindow(dialog));
  EXPECT_TRUE(IsWindowEnabled(dialog));
  EXPECT_TRUE(Browse::results.empty());
  // A refusal must leave the dialog in working order, so a good name is entered after it.
  enter_name("game");
  EXPECT_EQ(Browse::results, (std::vector<BOOL>{TRUE}));
}

TEST_F(OpenFileDialogTest, ANameInAMissingDirectoryIsRefusedAsAPath) {
  ASSERT_TRUE(open());
  enter_name("nodir/game.exe");
  const std::vector<HWND> tops = session.top_levels();
  // Owner, dialog and message box. The count is asserted first because the next line takes the
  // last one to be the message box.
  ASSERT_EQ(tops.size(), 3u);
  EXPECT_NE(session.text(session.find_child(tops.back(), "static")).find("Path not found"),
            std::string::npos);
  session.key(VK_RETURN);
  EXPECT_TRUE(IsWindow(dialog));
  EXPECT_TRUE(Browse::results.empty());
}

TEST_F(OpenFileDialogTest, CancelReturnsZeroAndLeavesEverythingAsItWas) {
  // Read before the dialog opens, to compare with the directory after the cancel.
  const fs::path before = fs::current_path();
  ASSERT_TRUE(open());
  // Moves into "sub" first, so the test shows that browsing followed by Cancel leaves neither the
  // buffer nor the working directory changed.
  double_click_item(kDirectoryList, 1);
  session.click_center(GetDlgItem(dialog, IDCANCEL));
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_EQ(Browse::results, (std::vector<BOOL>{FALSE}));
  // A cancel is not an error: the result is FALSE with code 0, unlike the buffer that is too
  // small.
  EXPECT_EQ(Browse::error, 0u);
  EXPECT_EQ(std::string(Browse::file), root.string());
  EXPECT_STREQ(Browse::title, "untouched");
  EXPECT_EQ(fs::current_path(), before);
}

TEST_F(OpenFileDialogTest, APathTooLongForTheBufferIsNotWritten) {
  Browse::prepare(root.string());
  const std::string initial = root.string();
  // Nine characters and the final zero make the 10. For a root 20 characters long the buffer
  // counts 25 bytes, while the whole path needs 30.
  Browse::request.nMaxFile = static_cast<DWORD>(initial.size() + 5);  // "/game.exe" needs 10
  PostMessage(owner, kBrowse, 0, 0);
  session.idle();
  dialog = session.find_window("Browse");
  ASSERT_TRUE(dialog);
  enter_name("game.exe");
  EXPECT_EQ(Browse::results, (std::vector<BOOL>{FALSE}));
  // The code tells the caller why it got FALSE; after a cancel it would be 0.
  EXPECT_EQ(Browse::error, static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  // No part of the path may be written: the buffer keeps the initial name and the title its
  // marker.
  EXPECT_EQ(std::string(Browse::file), initial);
  EXPECT_STREQ(Browse::title, "untouched");
}

TEST_F(OpenFileDialogTest, TheFileTitleIsCutToItsBufferAndNoChangeDirIsHonoured) {
  Browse::prepare(root.string());
  // Five bytes hold four characters and the final zero, so "game.exe" is cut to "game". A short
  // title does not make the call fail, as a short path buffer does.
  Browse::request.nMaxFileTitle = 5;
  Browse::request.Flags |= OFN_NOCHANGEDIR;
  const fs::path before = fs::current_path();
  PostMessage(owner, kBrowse, 0, 0);
  session.idle();
  dialog = session.find_window("Browse");
  ASSERT_TRUE(dialog);
  enter_name("game.exe");
  EXPECT_EQ(Browse::results, (std::vector<BOOL>{TRUE}));
  EXPECT_STREQ(Browse::title, "game");
  // With OFN_NOCHANGEDIR the working directory stays as it was although a file was chosen.
  EXPECT_EQ(fs::current_path(), before);
}

TEST_F(OpenFileDialogTest, TheFileTitleIsNeverCutInsideACharacter) {
  touch(root / "\xC3\xA9t\xC3\xA9.exe");  // "été.exe"
  Browse::prepare(root.string());
  // The first "é" takes two bytes and "t" one, which makes three. The fourth byte would be the
  // first half of the next "é", so it is left out and the title ends after "t".
  Browse::request.nMaxFileTitle = 5;  // room for 4 bytes: "ét" and half of the next "é"
  PostMessage(owner, kBrowse, 0, 0);
  session.idle();
  dialog = session.find_window("Browse");
  ASSERT_TRUE(dialog);
  enter_name("\xC3\xA9t\xC3\xA9");
  ASSERT_EQ(Browse::results, (std::vector<BOOL>{TRUE}));
  EXPECT_EQ(std::string(Browse::file), (root / "\xC3\xA9t\xC3\xA9.exe").string());
  EXPECT_STREQ(Browse::title, "\xC3\xA9t");
}

TEST_F(OpenFileDialogTest, OpensWhereTheInitialNamePoints) {
  // A full path as the initial name is split: its directory is opened and its last part goes into
  // the field.
  ASSERT_TRUE(open((root / "sub" / "inner.exe").string()));
  EXPECT_EQ(field(), "inner.exe");
  EXPECT_EQ(files(), (std::vector<std::string>{"inner.exe"}));
  // Enter alone is enough, because the field already holds a complete name.
  session.key(VK_RETURN);
  EXPECT_EQ(std::string(Browse::file), (root / "sub" / "inner.exe").string());
}

TEST_F(OpenFileDialogTest, AnUnterminatedInitialNameIsReadOnlyAsFarAsTheBuffer) {
  // The name in this test has no directory, so the current one decides where the dialog opens; the
  // root makes that a known place.
  fs::current_path(root);
  Browse::prepare("");
  // Fills 259 bytes and leaves the last one alone, so there is no zero byte anywhere near the
  // eight that nMaxFile admits.
  std::memset(Browse::file, 'a', sizeof Browse::file - 1);
  Browse::request.nMaxFile = 8;  // no terminator within it
  PostMessage(owner, kBrowse, 0, 0);
  session.idle();
  dialog = session.find_window("Browse");
  ASSERT_TRUE(dialog);
  // Exactly eight letters: reading on to the next zero byte would have given a far longer name.
  EXPECT_EQ(field(), "aaaaaaaa");
  session.key(VK_ESCAPE);
}

TEST_F(OpenFileDialogTest, TheOwnerKeepsGettingMessagesWhileItIsOpen) {
  ASSERT_TRUE(open());
  // The owner is disabled, which keeps out mouse and keyboard but not posted messages. The
  // dialog's own message loop has to pass them on.
  PostMessage(owner, kPing, 0, 0);
  session.idle();
  EXPECT_EQ(Browse::pings, 1);
  EXPECT_TRUE(IsWindow(dialog));
}

// Takes the dialog through a refusal, a change of file type and a choice before closing
// everything, so the counts at the end cover the windows and drawing objects of all these paths.
TEST_F(OpenFileDialogTest, NothingOfTheRunIsLeftAlive) {
  ASSERT_TRUE(open());
  enter_name("nosuch");
  session.key(VK_RETURN);  // the message box
  session.click_center(GetDlgItem(dialog, kFileTypeCombo));
  session.key(VK_DOWN);
  if (SendDlgItemMessage(dialog, kFileTypeCombo, CB_GETDROPPEDSTATE, 0, 0))
    session.key(VK_RETURN);
  // "readme.txt" belongs to the second file type, chosen just above.
  enter_name("readme.txt");
  ASSERT_EQ(Browse::results, (std::vector<BOOL>{TRUE}));
  // The owner has to end as well, since its window and its procedure instance would otherwise
  // still be counted.
  PostMessage(owner, WM_COMMAND, IDCANCEL, 0);
  session.idle();
  EXPECT_FALSE(session.running());
  EXPECT_EQ(platform::UserState::current().windows().live_windows(), 0u);
  EXPECT_EQ(platform::KernelState::current().procedures().live_instances(), 0u);
  EXPECT_EQ(platform::gdi::GdiState::current().live_counts(), platform::gdi::LiveCounts{});
}

class OpenFileLooks : public OpenFileDialogTest,
                      public ::testing::WithParamInterface<platform::Look> {};

TEST_P(OpenFileLooks, Screenshot) {
  // SetUp has already opened the owner in the flat look. These calls come before open, so they
  // take effect for the dialog that is made next.
  if (GetParam() == platform::Look::three_d) {
    Ctl3dRegister(Browse::instance);
    Ctl3dAutoSubclass(Browse::instance);
  }
  ASSERT_TRUE(open());
  const std::string look = GetParam() == platform::Look::flat ? "flat" : "3d";
  EXPECT_TRUE(
      testing_support::save_desktop_png(session, {owner, dialog}, "open-file-" + look + ".png"));
  // Cancels the dialog, so the call comes back with FALSE.
  session.key(VK_ESCAPE);
  EXPECT_EQ(Browse::results, (std::vector<BOOL>{FALSE}));
}

INSTANTIATE_TEST_SUITE_P(Looks, OpenFileLooks,
                         ::testing::Values(platform::Look::flat, platform::Look::three_d),
                         [](const auto& info) {
                           return std::string(info.param == platform::Look::flat ? "Flat"
                                                                                 : "ThreeD");
                         });

// Each underlined letter of the dialog takes the focus to the field it labels, from wherever the
// focus is; the file name comes with its text selected, so that typing replaces it.
TEST_F(OpenFileDialogTest, EachUnderlinedLetterTakesTheFocusToItsField) {
  ASSERT_TRUE(open());
  const unsigned alt = static_cast<unsigned>(platform::Modifier::alt);
  // The order reaches T and N from more than one starting field, so a letter that works only from
  // its neighbour would fail.
  const struct {
    unsigned letter;
    int focus;  // the control, or the combo box whose field has the focus
  } cases[] = {{'D', kDirectoryList}, {'T', kFileTypeCombo}, {'N', kFileNameEdit},
               {'T', kFileTypeCombo}, {'D', kDirectoryList}, {'N', kFileNameEdit}};
  for (const auto& c : cases) {
    // Alt is held down around the letter, as on a keyboard, and the letter carries the modifier
    // too.
    session.key_down(VK_MENU, alt);
    session.key(c.letter, alt);
    session.key_up(VK_MENU);
    HWND focus = session.focus();
    // In a combo box the focus may be on the field inside it, whose parent is the combo and not
    // the dialog. One step up gives the control whose id the case names.
    if (GetParent(focus) != dialog)
      focus = GetParent(focus);
    EXPECT_EQ(GetDlgCtrlID(focus), c.focus) << "Alt+" << static_cast<char>(c.letter);
  }
  // The last case ended on the file name. Without the selection, typing would have been added to
  // the pattern already in the field.
  session.type("startme");
  EXPECT_EQ(field(), "startme") << "the file name was selected";
}

}  // namespace
