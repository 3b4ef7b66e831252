// Suggestions under the command box while typing: from the recent list and from the file system,
// the keys and clicks that work them, when they close, and what nebbo is then started with.
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "autocomplete/directory_faults.h"
#include "controls/list_box.h"
#include "gdi/painter.h"
#include "gdi/text.h"
#include "scenario/shell_fixture.h"
#include "settings/settings.h"
#include "support/installed_fonts.h"
#include "support/shown_text.h"
#include "user/services.h"

namespace shell_tests {
namespace {

using Rows = std::vector<std::string>;
constexpr unsigned kAlt = static_cast<unsigned>(platform::Modifier::alt);

// Numbers the entries from zero in the given order: {"a", "b"} gives the section header, then
// Cmd0=a and Cmd1=b. It ends with a line break, so another section can be appended directly.
std::string mru_file(const Rows& commands) {
  std::string bytes = "[MRUCommands]\n";
  for (std::size_t i = 0; i < commands.size(); ++i)
    bytes += "Cmd" + std::to_string(i) + "=" + commands[i] + "\n";
  return bytes;
}

// Reads as an ordinary user while it lives: root reads every directory, whatever its mode.
class Unprivileged {
 public:
  // Changes the effective user alone, so the process keeps the right to switch back in the
  // destructor. For a process that is not root, both ends do nothing.
  Unprivileged() : was_root_(::geteuid() == 0) {
    if (was_root_ && ::seteuid(65534) != 0)
      ADD_FAILURE() << "cannot give up root";
  }
  ~Unprivileged() {
    if (was_root_ && ::seteuid(0) != 0)
      ADD_FAILURE() << "cannot take root back";
  }
  // A copy would take root back when it is destroyed, while the original is still meant to be in
  // force.
  Unprivileged(const Unprivileged&) = delete;
  Unprivileged& operator=(const Unprivileged&) = delete;

 private:
  // Has to be remembered from the start: once root is given up, the effective user no longer tells
  // whether there is anything to restore.
  bool was_root_;
};

// Gives each test a temporary directory tree of its own and reads the suggestion popup through
// list box messages. The usual course is to fill the tree, call one of the start functions, type,
// and then compare rows() and box_text().
class Completion : public ShellTest {
 protected:
  // mkdtemp writes the final name into the array it is given, so the pattern must be a writable
  // array. It creates the directory for its owner alone; the wider permissions let the tests that
  // give up root still enter and list it.
  Completion() {
    char pattern[] = "/tmp/riveroduzu-tree-XXXXXX";
    tree_ = ::mkdtemp(pattern);
    fs::permissions(tree_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec |
                               fs::perms::group_read | fs::perms::others_read);
  }
  // The locked directory gets its permissions back first, as an ordinary user could not empty it
  // otherwise. The error code takes the failure in tests that never made that directory, and keeps
  // the destructor from throwing.
  ~Completion() override {
    std::error_code ignored;
    fs::permissions(tree_ / "locked", fs::perms::owner_all, ignored);
    fs::remove_all(tree_, ignored);
  }

  // alpha.txt, alpine/b.txt, .hidden, "My Dir"/inner.txt, locked/ (no permissions), Zeta.
  void make_tree() {
    touch("alpha.txt");
    touch("alpine/b.txt");
    touch(".hidden");
    touch("My Dir/inner.txt");
    touch("Zeta");
    fs::create_directories(tree_ / "locked");
    touch("locked/secret");
    // Comes last because an ordinary user can create nothing in the directory once its permissions
    // are gone.
    fs::permissions(tree_ / "locked", fs::perms::none);
  }
  // Creates the missing parent directories too, so "alpine/b.txt" also brings "alpine" into being.
  void touch(const std::string& relative) {
    fs::create_directories((tree_ / relative).parent_path());
    std::ofstream(tree_ / relative) << "x";
  }
  // The shell runs in the tree (or an empty directory in it), with `recent` as its recent list.
  void start_in(const fs::path& directory, const Rows& recent = {},
                const std::string& preferences = "") {
    // The working directory and the settings must be in place before the shell starts. The
    // preferences are appended after the recent list, so they have to begin with their own section
    // header. The closing click puts the caret in the command box, ready for typing.
    fs::create_directories(directory);
    fs::current_path(directory);
    write_ini(mru_file(recent) + preferences);
    install_nebbo();
    start_shell();
    session().click(command_edit(), 2, 2);
  }
  // With no files in the working directory, a plain typed word finds no path rows, and the rows
  // come from the recent list alone.
  void start_in_empty_directory(const Rows& recent) { start_in(tree_ / "empty", recent); }

  // The suggestion list: the drop-down kind of popup that shows while the box's own list is shut.
  HWND suggestions() const {
    // Both lists have the class "combolbox", so the class cannot tell them apart. While the box
    // reports its own list as dropped down, this gives a null handle; otherwise a window of that
    // class is the suggestion list.
    if (SendMessage(command_box(), CB_GETDROPPEDSTATE, 0, 0))
      return HWND();
    for (HWND top : session_ref().top_levels()) {
      if (session_ref().class_name(top) == "combolbox")
        return top;
    }
    return HWND();
  }
  // Gives the rows from top to bottom, including those scrolled out of view. A closed list gives
  // an empty result.
  Rows rows() const {
    Rows result;
    HWND list = suggestions();
    if (!list)
      return result;
    int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      // LB_GETTEXT also writes a terminating zero. The string is made exactly as long as the text,
      // and the zero lands on the terminator that std::string keeps behind its characters.
      std::string text(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, i, 0)), '\0');
      SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
      result.push_back(text);
    }
    return result;
  }
  int highlighted() const {
    HWND list = suggestions();
    if (!list)
      return -1;
    // The result is read as a signed 16-bit number, so 0xFFFF, the answer when no row is selected,
    // becomes -1. A closed list gives -1 as well.
    return static_cast<int>(static_cast<short>(SendMessage(list, LB_GETCURSEL, 0, 0)));
  }
  // Gives the middle of a row counted from the top of the popup. With rows 16 high, row 0 gives 1
  // + 0 + 8 = 9 and row 1 gives 1 + 16 + 8 = 25. This matches the row's index as long as the list
  // is not scrolled and its rows have the standard height.
  static int row_y(int row) {
    int height = platform::controls::list_item_height();
    return 1 + row * height + height / 2;  // inside the one-pixel frame
  }
  void click_row(int row) { session().click(suggestions(), 4, row_y(row)); }
  // Presses Enter and gives the first start of nebbo, when one is expected; otherwise whether any
  // came before a marker command (starts in a row may log out of order, so only then a marker).
  std::optional<Launch> launch_after_enter(bool expected = true) {
    // Whether the list is still open is noted right after the key, before the waiting below gives
    // the shell more time to close it. An empty result means that no start was seen.
    session().key(VK_RETURN);
    openAfterEnter_ = suggestions() != HWND();
    std::vector<Launch> started = expected ? wait_for_launches(1) : launches_before_marker();
    if (started.empty())
      return std::nullopt;
    return started.front();
  }

  // Lets the const helpers above use the session, which the fixture hands out through a function
  // that is not const.
  testing_support::Session& session_ref() const { return const_cast<Completion*>(this)->session(); }

  fs::path tree_;
  // Set by launch_after_enter(), so it means nothing before that call.
  bool openAfterEnter_ = false;
};

// ---- Recent-list prefix -------------------------------------------------------------------

struct RecentCase {
  // Becomes part of the test's name, where googletest accepts letters and digits but no blanks or
  // punctuation.
  const char* name;
  std::string typed;
  Rows rows;
};
// googletest finds this function by its argument's type and prints the case's name in messages
// instead of the raw bytes of the struct.
void PrintTo(const RecentCase& c, std::ostream* out) {
  *out << c.name;
}

class RecentPrefix : public Completion, public ::testing::WithParamInterface<RecentCase> {};

TEST_P(RecentPrefix, OffersTheRecentCommandsThatBeginWithTheText) {
  // The list holds "Game.exe" twice and one entry in capitals. The rows keep the order of the
  // list, ignore case when matching, and show the repeated command once.
  start_in_empty_directory({"Game.exe", "gamma ray", "other", "GAME.EXE -fast", "Game.exe"});
  session().type(GetParam().typed);
  EXPECT_EQ(rows(), GetParam().rows);
  EXPECT_EQ(box_text(), GetParam().typed) << "typing alone never changes the text";
  EXPECT_EQ(highlighted(), -1);
}

// The blank in "game.exe " counts as part of the prefix, so "Game.exe" itself drops out and
// "GAME.EXE -fast" stays. A command typed in full is still offered.
INSTANTIATE_TEST_SUITE_P(
    Table, RecentPrefix,
    ::testing::Values(RecentCase{"LowerCase", "ga", {"Game.exe", "gamma ray", "GAME.EXE -fast"}},
                      RecentCase{"UpperCase", "GA", {"Game.exe", "gamma ray", "GAME.EXE -fast"}},
                      RecentCase{"UpToABlank", "game.exe ", {"GAME.EXE -fast"}},
                      RecentCase{"WholeCommand", "gamma ray", {"gamma ray"}},
                      RecentCase{"NoMatch", "x", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Path completion ----------------------------------------------------------------------

struct PathCase {
  const char* name;
  std::string typed;  // "@" stands for the tree's absolute path
  Rows rows;
};
void PrintTo(const PathCase& c, std::ostream* out) {
  *out << c.name;
}

class PathCompletion : public Completion, public ::testing::WithParamInterface<PathCase> {
 protected:
  // Searches from the start after each replacement, which ends because the tree's path contains no
  // "@" of its own.
  std::string expand(std::string text) const {
    for (auto at = text.find('@'); at != std::string::npos; at = text.find('@'))
      text.replace(at, 1, tree_.string());
    return text;
  }
};

TEST_P(PathCompletion, OffersTheDirectorysEntriesThatCompleteThePath) {
  make_tree();
  start_in(tree_);
  Rows expected;
  for (const std::string& row : GetParam().rows)
    expected.push_back(expand(row));
  {
    // Root is given up just for the typing, during which the directory is read. Otherwise a run as
    // root would list what is in "locked/", and the case for an unreadable directory would get a
    // row.
    Unprivileged reader;
    session().type(expand(GetParam().typed));
  }
  EXPECT_EQ(rows(), expected);
  EXPECT_EQ(box_text(), expand(GetParam().typed));
  EXPECT_FALSE(session().find_window(APP_CAPTION)) << "no error box";
}

// Matching respects case, so "ze" does not find "Zeta", yet the rows are sorted without regard to
// it: "locked/", "My Dir/", "Zeta". Text before the path is carried into each row, and blanks
// inside a path do not cut it short, as "-x @/My Dir/i" shows.
INSTANTIATE_TEST_SUITE_P(
    Table, PathCompletion,
    ::testing::Values(
        PathCase{"FileAndDirectory", "alp", {"alpha.txt", "alpine/"}},
        PathCase{"DirectoryGetsASlash", "alpi", {"alpine/"}},
        PathCase{"InsideADirectory", "alpine/", {"alpine/b.txt"}},
        PathCase{"Absolute", "@/Ze", {"@/Zeta"}}, PathCase{"NamesMatchWithCase", "ze", {}},
        PathCase{"HiddenOnlyAfterADot", ".", {".hidden"}},
        PathCase{"NoHiddenOtherwise",
                 "@/",
                 {"@/alpha.txt", "@/alpine/", "@/locked/", "@/My Dir/", "@/Zeta"}},
        PathCase{"DirectoryWithBlanks", "My Dir/in", {"My Dir/inner.txt"}},
        PathCase{"TextBeforeThePath", "run alp", {"run alpha.txt", "run alpine/"}},
        PathCase{"TextBeforeAPathWithBlanks", "-x @/My Dir/i", {"-x @/My Dir/inner.txt"}},
        PathCase{"NoMatch", "nothing", {}}, PathCase{"MissingDirectory", "gone/a", {}},
        PathCase{"UnreadableDirectory", "locked/", {}}, PathCase{"ABlankEndsTheWord", "run ", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Completion, RecentCommandsComeFirstAndNoRowTwice) {
  make_tree();
  // "alpha.txt" is both a recent command and a file and appears once, at its place among the
  // recent ones. "alpaca" exists as a command alone, which leaves "alpine/" as the one row the
  // directory adds.
  start_in(tree_, {"alpha.txt", "alpaca"});
  session().type("alp");
  EXPECT_EQ(rows(), (Rows{"alpha.txt", "alpaca", "alpine/"}));
}

TEST_F(Completion, AHugeDirectoryIsReadInPartAndSaysMore) {
  fs::create_directories(tree_ / "huge");
  for (int i = 0; i < 10050; ++i)
    std::ofstream(tree_ / "huge" / ("f" + std::to_string(i)));
  start_in(tree_ / "huge", {"f-recent"});
  session().type("f");
  EXPECT_EQ(rows(), (Rows{"f-recent"})) << "a plain word does not use so big a directory";
  // The slash makes the text "f/", and the two backspaces empty the box, so the absolute path
  // typed next stands alone.
  session().type("/");
  for (int i = 0; i < 2; ++i)
    session().key(VK_BACK);
  session().type(tree_.string() + "/huge/f1");
  Rows shown = rows();
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown.back(), "more...");
  session().key(VK_END);
  session().key(VK_PRIOR);
  session().key(VK_NEXT);
  // Two presses more than there are rows carry the highlight past the end of the list, where the
  // "more..." row sits. That row is a notice and must not end up in the box as if it were a file
  // name.
  for (std::size_t i = 0; i < shown.size() + 2; ++i)
    session().key(VK_DOWN);
  EXPECT_NE(box_text(), "more...");
  // Searching backwards from position 0 can match at the very start alone, so this checks that the
  // text begins with the path.
  EXPECT_EQ(box_text().rfind(tree_.string() + "/huge/f1", 0), 0u);
}

// ---- Keys and clicks ----------------------------------------------------------------------

struct Input {
  // One step of a key case: a key with its modifiers, or a text to type. A text that is not empty
  // takes precedence, and the key is then ignored.
  unsigned key = 0;
  unsigned modifiers = 0;
  std::string text;  // typed instead of a key when not empty
};
Input key(unsigned vk, unsigned modifiers = 0) {
  return {vk, modifiers, ""};
}
Input typed(std::string text) {
  return {0, 0, std::move(text)};
}

// The box and the open state are checked after the inputs but before the final Enter. A case
// without a launch expects that Enter to start nothing.
struct KeyCase {
  const char* name;
  std::vector<Input> inputs;  // after typing "game"
  std::string box;
  bool open;
  std::optional<Launch> launched;  // by an Enter after the inputs
};
void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.name;
}

class CompletionKeys : public Completion, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(CompletionKeys, LeaveTheBoxAndLaunchAsAPersonExpects) {
  start_in_empty_directory({"game one", "game two", "other"});
  session().type("game");
  // Settles the starting point of every case: two rows showing, none taken yet.
  ASSERT_EQ(rows(), (Rows{"game one", "game two"}));
  for (const Input& input : GetParam().inputs) {
    if (!input.text.empty()) {
      session().type(input.text);
    } else {
      session().key(input.key, input.modifiers);
    }
  }
  EXPECT_EQ(box_text(), GetParam().box);
  EXPECT_EQ(suggestions() != HWND(), GetParam().open);
  // Passing on whether a launch is expected selects the way of waiting: for the first start, or
  // for a marker command that shows none came before it.
  EXPECT_EQ(launch_after_enter(GetParam().launched.has_value()), GetParam().launched);
  EXPECT_FALSE(openAfterEnter_) << "Enter closes the suggestions";
}

// Down and Up move in a ring made of the typed text and the rows: from "game", three Downs go to
// "game one", "game two" and back to "game", and one Up goes straight to "game two". Tab without a
// highlight adds the common start of the rows, here the blank in "game ". A text that matches
// nothing, such as "game one!", closes the list. Enter on an emptied box still launches, with no
// command.
INSTANTIATE_TEST_SUITE_P(
    Table, CompletionKeys,
    ::testing::Values(
        KeyCase{"Nothing", {}, "game", true, Launch{1, "game"}},
        KeyCase{"Down", {key(VK_DOWN)}, "game one", true, Launch{1, "game one"}},
        KeyCase{"DownDown", {key(VK_DOWN), key(VK_DOWN)}, "game two", true, Launch{1, "game two"}},
        KeyCase{"DownPastTheLastIsTheTypedText",
                {key(VK_DOWN), key(VK_DOWN), key(VK_DOWN)},
                "game",
                true,
                Launch{1, "game"}},
        KeyCase{"UpFromTheTextIsTheLast", {key(VK_UP)}, "game two", true, Launch{1, "game two"}},
        KeyCase{"DownUp", {key(VK_DOWN), key(VK_UP)}, "game", true, Launch{1, "game"}},
        KeyCase{"PageDown", {key(VK_NEXT)}, "game two", true, Launch{1, "game two"}},
        KeyCase{"DownThenTyping",
                {key(VK_DOWN), typed("!")},
                "game one!",
                false,
                Launch{1, "game one!"}},
        KeyCase{"TypingFilters", {typed(" t")}, "game t", true, Launch{1, "game t"}},
        KeyCase{"BackspaceFilters", {typed(" t"), key(VK_BACK)}, "game ", true, Launch{1, "game "}},
        KeyCase{"Escape", {key(VK_DOWN), key(VK_ESCAPE)}, "game one", false, Launch{1, "game one"}},
        KeyCase{"EscapeTwice", {key(VK_ESCAPE), key(VK_ESCAPE)}, "game", false, Launch{1, "game"}},
        KeyCase{"AltDownOpensTheRecentList", {key(VK_DOWN, kAlt)}, "game", false, std::nullopt},
        KeyCase{"TabAddsWhatTheRowsShare", {key(VK_TAB)}, "game ", true, Launch{1, "game "}},
        KeyCase{"TabTakesTheHighlightedRow",
                {key(VK_DOWN), key(VK_DOWN), key(VK_TAB)},
                "game two",
                false,
                Launch{1, "game two"}},
        KeyCase{"TabCompletesAUniqueRowWhole",
                {typed(" o"), key(VK_TAB)},
                "game one",
                false,
                Launch{1, "game one"}},
        KeyCase{
            "TabThenTypingFilters", {key(VK_TAB), typed("t")}, "game t", true, Launch{1, "game t"}},
        KeyCase{"EmptyText",
                {key(VK_BACK), key(VK_BACK), key(VK_BACK), key(VK_BACK)},
                "",
                false,
                Launch{0, ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Completion, AltDownShowsTheWholeRecentListInstead) {
  start_in_empty_directory({"game one", "game two", "other"});
  session().type("game");
  session().key(VK_DOWN, kAlt);
  EXPECT_FALSE(suggestions());
  EXPECT_TRUE(SendMessage(command_box(), CB_GETDROPPEDSTATE, 0, 0));
  session().key(VK_DOWN);
  EXPECT_EQ(box_text(), "game one") << "Down now works the recent list";
}

TEST_F(Completion, AClickOnARowPutsItInTheBoxAndCloses) {
  start_in_empty_directory({"game one", "game two"});
  session().type("game");
  click_row(1);
  EXPECT_EQ(box_text(), "game two");
  EXPECT_FALSE(suggestions());
  // The click went to the popup, yet the focus must stay in the edit field so that typing can go
  // on.
  EXPECT_EQ(session().focus(), command_edit());
  session().type("!");
  EXPECT_EQ(box_text(), "game two!") << "the caret is after the text";
  EXPECT_EQ(launch_after_enter(), (Launch{1, "game two!"}));
}

TEST_F(Completion, APressOutsideClosesWithoutChangingTheText) {
  start_in_empty_directory({"game one"});
  session().type("game");
  session().press_at(main_window(), 2, 2);
  session().release_at(main_window(), 2, 2);
  EXPECT_FALSE(suggestions());
  EXPECT_EQ(box_text(), "game");
}

TEST_F(Completion, ANameWithBlanksReachesNebboAsOneArgument) {
  make_tree();
  start_in(tree_);
  session().type("My");
  session().key(VK_DOWN);
  // Down has put "My Dir/" in the box, so the added letter makes it "My Dir/i", and the rows are
  // now entries of that directory.
  session().type("i");
  ASSERT_EQ(rows(), (Rows{"My Dir/inner.txt"}));
  session().key(VK_DOWN);
  EXPECT_EQ(launch_after_enter(), (Launch{1, "My Dir/inner.txt"}));
}

// ---- Closing ------------------------------------------------------------------------------

TEST_F(Completion, ClosesWhenTheBoxLosesTheFocus) {
  start_in_empty_directory({"game one"});
  session().type("game");
  ASSERT_TRUE(suggestions());
  SetFocus(main_window());
  // Lets the shell handle the messages that the change of focus left behind before the list is
  // checked.
  session().idle();
  EXPECT_FALSE(suggestions());
}

// With the list closed Tab does what it always did; with it open it completes, in the box.
TEST_F(Completion, TabMovesTheFocusAsBeforeWhileTheListIsClosed) {
  start_in_empty_directory({"game one", "game two"});
  SetFocus(main_window());
  session().idle();
  session().click(command_edit(), 2, 2);
  // This Tab, pressed with no list open, records where the focus normally goes. The last Tab of
  // the test, after Escape has closed the list, must lead to the same window.
  session().key(VK_TAB);
  HWND focusWithout = session().focus();
  session().click(command_edit(), 2, 2);
  session().type("game");
  ASSERT_TRUE(suggestions());
  session().key(VK_TAB);
  EXPECT_EQ(session().focus(), command_edit()) << "an open list keeps Tab in the box";
  EXPECT_EQ(box_text(), "game ");
  session().key(VK_ESCAPE);
  session().key(VK_TAB);
  EXPECT_EQ(session().focus(), focusWithout);
  EXPECT_EQ(box_text(), "game ");
}

// Tab goes down a path as a shell's does: a directory completes and its entries are offered.
TEST_F(Completion, TabCompletesAPathAndOffersWhatFollows) {
  make_tree();
  start_in(tree_);
  session().type("alp");
  session().key(VK_TAB);
  EXPECT_EQ(box_text(), "alp") << "alpha.txt and alpine/ share no more";
  EXPECT_EQ(rows(), (Rows{"alpha.txt", "alpine/"}));
  // "alpi" leaves one row, so Tab now takes it whole. Because it ends in a slash, the list stays
  // open with the directory's entries, and the next Tab completes the single file there.
  session().type("i");
  session().key(VK_TAB);
  EXPECT_EQ(box_text(), "alpine/");
  EXPECT_EQ(rows(), (Rows{"alpine/b.txt"}));
  session().key(VK_TAB);
  EXPECT_EQ(box_text(), "alpine/b.txt");
  EXPECT_FALSE(suggestions()) << "nothing more to offer";
  EXPECT_EQ(launch_after_enter(), (Launch{1, "alpine/b.txt"}));
}

TEST_F(Completion, TabAddsNothingToAListCutShort) {
  fs::create_directories(tree_ / "huge");
  for (int i = 0; i < 10050; ++i)
    std::ofstream(tree_ / "huge" / ("file" + std::to_string(i)));
  start_in(tree_);
  // Every name in the directory begins with "file", so the rows that were read share more than the
  // typed "f". The "more..." row marks the reading as incomplete, and Tab then leaves the text
  // alone.
  session().type("huge/f");
  ASSERT_EQ(rows().back(), "more...");
  session().key(VK_TAB);
  EXPECT_EQ(box_text(), "huge/f") << "the names not read may share less";
}

TEST_F(Completion, ClosesWhenTheWindowMoves) {
  start_in_empty_directory({"game one"});
  session().type("game");
  ASSERT_TRUE(suggestions());
  RECT r;
  GetWindowRect(main_window(), &r);
  // MoveWindow takes a width and a height, hence the differences; the window is shifted by 30 and
  // 20 and keeps its size.
  MoveWindow(main_window(), r.left + 30, r.top + 20, r.right - r.left, r.bottom - r.top, TRUE);
  session().idle();
  EXPECT_FALSE(suggestions());
}

TEST_F(Completion, ClosesWhenTheSystemMenuOpens) {
  start_in_empty_directory({"game one"});
  session().type("game");
  ASSERT_TRUE(suggestions());
  session().key(VK_SPACE, kAlt);
  EXPECT_FALSE(suggestions());
  // Closes the system menu again, after which the typed text must be unchanged.
  session().key(VK_ESCAPE);
  EXPECT_EQ(box_text(), "game");
}

TEST_F(Completion, TypingWhileTheRecentListIsDownOpensNoSuggestions) {
  start_in_empty_directory({"game one", "game two"});
  session().key(VK_DOWN, kAlt);
  session().type("g");
  EXPECT_TRUE(SendMessage(command_box(), CB_GETDROPPEDSTATE, 0, 0));
  // suggestions() gives a null handle while the box's own list is down, so it cannot show that no
  // second popup opened. The top-level windows are counted instead: the main window and one list.
  for (HWND top : session().top_levels())
    EXPECT_TRUE(top == main_window() || session().class_name(top) == "combolbox");
  EXPECT_EQ(session().top_levels().size(), 2u) << "only the recent list shows";
}

TEST_F(Completion, TheNextEscapeDoesWhatItDidBefore) {
  start_in_empty_directory({"game one"});
  session().type("game");
  session().key(VK_ESCAPE);
  ASSERT_FALSE(suggestions());
  session().key(VK_ESCAPE);
  EXPECT_TRUE(session().running()) << "Esc does not close the shell";
  EXPECT_EQ(box_text(), "game");
  EXPECT_FALSE(suggestions());
}

TEST_F(Completion, AutoCompleteZeroTurnsItOff) {
  start_in(tree_ / "empty", {"game one", "game two"},
           std::string("[") + INI_SECTION_PREFERENCES + "]\n" + INI_KEY_AUTO_COMPLETE + "=0\n");
  session().type("game");
  EXPECT_FALSE(suggestions());
  session().key(VK_DOWN);
  EXPECT_EQ(box_text(), "game one") << "Down steps through the recent list as without it";
}

TEST_F(Completion, TheSuggestionsLookLikeTheDropDownList) {
  start_in_empty_directory({"game one", "game two"});
  session().type("game");
  HWND list = suggestions();
  ASSERT_TRUE(list);
  RECT box;
  RECT popup;
  GetWindowRect(command_box(), &box);
  GetWindowRect(list, &popup);
  EXPECT_EQ(popup.left, box.left);
  EXPECT_EQ(popup.right, box.right) << "as wide as the box";
  EXPECT_EQ(popup.top, box.bottom) << "right under it";
  session().key(VK_DOWN);
  // The expected colour comes from the painter for the look of this very list. The mask leaves out
  // the top byte of both pixels, so just the colours are compared. The pixel at x = 1 lies
  // directly inside the frame.
  platform::Pixel highlight = platform::gdi::painter(platform::look_of(list)).highlight();
  EXPECT_EQ(session().pixel(list, 1, row_y(0)) & 0xFFFFFF, highlight & 0xFFFFFF)
      << "the highlighted row in the list's highlight colour";
}

// The suggestions and the recent list, showing the same two rows unselected, look the same over
// those rows and the frame beside and above them, in the flat look and in the 3D one.
class CompletionLooks : public Completion, public ::testing::WithParamInterface<int> {};

TEST_P(CompletionLooks, AreTheDropDownListsLook) {
  start_in(tree_ / "empty", {"game one", "game two"},
           std::string("[") + INI_SECTION_PREFERENCES + "]\n" + INI_KEY_3D_CONTROLS + "=" +
               std::to_string(GetParam()) + "\n");
  session().type("game");
  HWND list = suggestions();
  ASSERT_TRUE(list);
  RECT r;
  GetWindowRect(list, &r);
  int width = r.right - r.left;
  // One line of frame above plus two rows. The bottom frame line is left out, so the comparison
  // ends with the last row the two lists share.
  int height = 1 + 2 * platform::controls::list_item_height();
  std::vector<platform::Pixel> suggested;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      suggested.push_back(session().pixels(list).at(x, y) & 0xFFFFFF);
  // The pixels of the suggestions are already copied, as this key replaces them with the box's own
  // list. That list has to be searched for by class, since suggestions() gives nothing while it is
  // down.
  session().key(VK_DOWN, kAlt);
  HWND recent = HWND();
  for (HWND top : session().top_levels())
    if (session().class_name(top) == "combolbox")
      recent = top;
  ASSERT_TRUE(recent);
  std::vector<platform::Pixel> listed;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      listed.push_back(session().pixels(recent).at(x, y) & 0xFFFFFF);
  EXPECT_TRUE(suggested == listed);
}

INSTANTIATE_TEST_SUITE_P(Looks, CompletionLooks, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "ThreeD" : "Flat"; });

TEST_F(Completion, EightRowsShowAndTheRestScroll) {
  Rows recent;
  // Starting at 10 gives each name two digits, from "cmd10" to "cmd21".
  for (int i = 0; i < 12; ++i)
    recent.push_back("cmd" + std::to_string(i + 10));
  start_in_empty_directory(recent);
  session().type("cmd");
  ASSERT_EQ(rows().size(), 12u);
  RECT popup;
  GetWindowRect(suggestions(), &popup);
  // Eight rows and the frame's two lines, one above and one below.
  EXPECT_EQ(popup.bottom - popup.top, 8 * platform::controls::list_item_height() + 2);
  // The first Down takes row 0, so ten presses reach row 9, "cmd19". With eight rows visible, row
  // 9 is at the bottom when row 9 - 7 = 2 is at the top.
  for (int i = 0; i < 10; ++i)
    session().key(VK_DOWN);
  EXPECT_EQ(box_text(), "cmd19");
  EXPECT_EQ(SendMessage(suggestions(), LB_GETTOPINDEX, 0, 0), 2);
}

// ---- Rows that fit ------------------------------------------------------------------------

constexpr platform::Pixel kInk = 0xFF000000u;
// The background the popup is expected to have in these tests; ink_in() counts each pixel that
// differs from it as ink.
constexpr platform::Pixel kPaper = 0xFFFFFFFFu;

// The longest row last, after one that shares its start (each row is measured from where it leaves
// the one before).
TEST_F(Completion, TheListIsAsWideAsItsLongestRowNeeds) {
  const std::string name = "a-short-name-then-the-longest-of-the-three.txt";
  touch("a-rather-long-file-name.txt");
  touch("a-short");
  touch(name);
  start_in(tree_);
  session().type("a-");
  ASSERT_EQ(rows(), (Rows{"a-rather-long-file-name.txt", "a-short", name}));
  RECT box;
  RECT popup;
  GetWindowRect(command_box(), &box);
  GetWindowRect(suggestions(), &popup);
  const int needed =
      platform::controls::drop_down_width_for(platform::gdi::dialog_font().text_width(name), false);
  // Makes sure the name really is the deciding factor: if it fitted the box's own width, the check
  // below would not show that the list grows.
  ASSERT_GT(needed, box.right - box.left) << "the name needs more than the box";
  EXPECT_EQ(popup.right - popup.left, needed);
  EXPECT_EQ(popup.left, box.left);
  EXPECT_TRUE(testing_support::shows_text(session().pixels(suggestions()), name, kInk, kPaper))
      << "the whole name shows";
}

TEST_F(Completion, ARowTooLongForTheScreenShowsItsEndAfterAnEllipsis) {
  std::string name;
  // The loop stops at 180 characters or a few more, and the ending brings the name to less than
  // 200. That is wider than the screen but still within the 255 bytes Linux file systems commonly
  // allow for a name.
  for (int i = 0; name.size() < 180; ++i)
    name += "part" + std::to_string(i) + "-";
  name += "the-end.txt";
  touch(name);
  start_in(tree_);
  session().type("part0");
  ASSERT_EQ(rows(), (Rows{name}));
  RECT popup;
  GetWindowRect(suggestions(), &popup);
  const int screen = GetSystemMetrics(SM_CXSCREEN);
  EXPECT_EQ(popup.left, 0);
  EXPECT_EQ(popup.right, screen) << "as wide as the screen";
  // The width needed for an empty text is what the popup takes up around its text, so the rest of
  // the screen's width is the room for letters.
  const int room = screen - platform::controls::drop_down_width_for(0, false);
  const std::string shown =
      platform::gdi::with_leading_ellipsis(platform::gdi::dialog_font(), name, room);
  EXPECT_EQ(shown.rfind("\u2026", 0), 0u) << shown;
  EXPECT_TRUE(shown.ends_with("-the-end.txt")) << shown;
  const std::string mark = "\u2026";
  // Rebuilds the shown text with one more letter of the name. The ellipsis takes three bytes in
  // UTF-8, so its size is subtracted to get the number of letters kept: if 40 were kept, this
  // takes the last 41. That version must be too wide, which proves the cut is as late as possible.
  const std::string longer = mark + name.substr(name.size() - (shown.size() - mark.size()) - 1);
  EXPECT_GT(platform::gdi::dialog_font().text_width(longer), room)
      << "one more letter would not fit";
  EXPECT_TRUE(testing_support::shows_text(session().pixels(suggestions()), shown, kInk, kPaper));
  session().key(VK_DOWN);
  EXPECT_EQ(box_text(), name) << "the row stands for the whole name";
}

// The ink pixels of one row band [top, bottom) of a surface, and of `text` drawn unclipped.
int ink_in(const platform::Surface& s, int top, int bottom) {
  // The first and last columns are skipped, since the popup has its frame there. The top byte is
  // set before comparing, so a pixel's alpha does not make it count as ink.
  int ink = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 1; x + 1 < s.width(); ++x)
      ink += (s.at(x, y) | 0xFF000000u) != kPaper;
  return ink;
}
int ink_of(const std::string& text) {
  // The surface is wider than the text and leaves 20 lines above the drawing position, so marks
  // that rise above the line are not clipped. The count can then serve as the full amount of ink
  // for a row.
  platform::Surface s(platform::gdi::dialog_font().text_width(text) + 8, 60, kPaper);
  platform::gdi::dialog_font().draw(platform::gdi::Canvas::whole(s), 2, 20, text, kInk);
  return ink_in(s, 0, s.height());
}

// Rows hold their letters whole, with a blank line between one row's ink and the next's: Japanese,
// and Vietnamese letters whose marks reach above the face's line, which makes every row taller.
TEST_F(Completion, RowsAreAsTallAsTheTallestTextTheyHold) {
  const Rows recent = {"\u65e5\u672c\u8a9e\u306e\u30b3\u30de\u30f3\u30c9",  // 日本語のコマンド
                       "\u65e5\u4ed8\u3092\u898b\u308b",                    // 日付を見る
                       "\u65e5 \u1eaa\u1ed6 \u1ec4"};                       // 日 ẪỖ Ễ
  if (!testing_support::installed_fonts_hold(recent[0] + recent[1] + recent[2]))
    GTEST_SKIP() << "no installed fonts for Japanese and Vietnamese";
  start_in_empty_directory(recent);
  // The one character that all three commands begin with, so each of them is offered.
  session().type("\u65e5");
  ASSERT_EQ(rows(), recent);
  RECT popup;
  GetWindowRect(suggestions(), &popup);
  // Takes off the two frame lines and divides by the three rows, which relies on all rows having
  // the same height.
  const int row_height = (popup.bottom - popup.top - 2) / 3;
  EXPECT_GT(row_height, platform::controls::list_item_height()) << "taller than the face's rows";
  const platform::Surface& shown = session().pixels(suggestions());
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(recent[i]);
    const int top = 1 + i * row_height;
    EXPECT_EQ(ink_in(shown, top, top + 1), 0) << "the row's first line is blank";
    // Compares the amount of ink in the row with the same text drawn with room to spare; a letter
    // or mark cut off at the row's edge would lower the count.
    EXPECT_EQ(ink_in(shown, top, top + row_height), ink_of(recent[i])) << "nothing is cut off";
  }
}

TEST_F(Completion, ThePopupIsGoneWithTheShell) {
  start_in_empty_directory({"game one"});
  session().type("game");
  ASSERT_TRUE(suggestions());
  // The shell is closed with the list still open, so the popup has to be destroyed along with it.
  // The comparison below expects the session to report no objects left alive.
  close_shell();
  EXPECT_FALSE(session().running());
  EXPECT_EQ(session().live_objects(), testing_support::Session::LiveObjects{});
}

// ---- A file system that does not answer ---------------------------------------------------

// The path suggestions' reading of the file system waits, as on a stalled network file system,
// for as long as the test holds it: the keys are handled and shown meanwhile, and the shell closes.
class StalledFileSystem : public Completion {
 protected:
  // The session must not wait for other threads here: a step that waited for the reading thread
  // would not return while the test holds the read.
  StalledFileSystem() {
    testing_support::SessionOptions options;
    options.wait_for_other_threads = false;
    make_session(options);
  }
  // Lifts the hold even when an assertion ended the test early, so that a waiting read can finish
  // and later tests are not held up.
  ~StalledFileSystem() override { platform::autocomplete::hold_directory_reads(false); }

  static void hold(bool held) { platform::autocomplete::hold_directory_reads(held); }
  // A hold takes effect when a read arrives at it. Waiting for that makes sure the checks that
  // follow run while a read is really stuck.
  bool wait_for_a_held_read() {
    return session().wait_until([] { return platform::autocomplete::held_directory_reads() > 0; });
  }
};

TEST_F(StalledFileSystem, KeysAreShownAtOnceWithTheRecentRowsAndThePathRowsFollow) {
  make_tree();
  start_in(tree_, {"alpaca"});
  // A copy, so that it still shows the window as it was before typing when it is compared further
  // down.
  const platform::Surface before = session().pixels(main_window());
  hold(true);
  session().type("alp");
  ASSERT_TRUE(wait_for_a_held_read());
  EXPECT_EQ(box_text(), "alp");
  EXPECT_FALSE(session().pixels(main_window()) == before) << "the typed text is not shown";
  EXPECT_EQ(rows(), (Rows{"alpaca"}));
  session().type("a");
  EXPECT_EQ(box_text(), "alpa") << "a key while the read hangs";
  hold(false);
  // The released read was started for "alp", but the text is now "alpa", which no file in the tree
  // matches. Its late answer must not add rows that no longer fit.
  EXPECT_TRUE(session().wait_until([&] { return rows() == Rows{"alpaca"}; }));
  session().key(VK_BACK);
  EXPECT_TRUE(session().wait_until([&] {
    return rows() == Rows{"alpaca", "alpha.txt", "alpine/"};
  })) << "the answer for the text as it now stands";
}

TEST_F(StalledFileSystem, TypingOnNarrowsTheLastAnswerAtOnce) {
  make_tree();
  start_in(tree_);
  session().type("al");
  // A complete answer for "al" has to be there before the hold begins, because the rows that
  // follow are filtered from it without reading again.
  ASSERT_TRUE(session().wait_until([&] { return rows() == Rows{"alpha.txt", "alpine/"}; }));
  hold(true);
  session().type("p");
  EXPECT_EQ(rows(), (Rows{"alpha.txt", "alpine/"}));
  session().type("i");
  EXPECT_EQ(rows(), (Rows{"alpine/"}));
  session().key(VK_BACK);
  EXPECT_EQ(rows(), (Rows{"alpha.txt", "alpine/"})) << "back to a text the answer covers";
  // Two backspaces turn "alp" into "a". The answer for "al" does not cover names that begin with
  // "a" in general, so no rows show until the hold is lifted and a new read comes back.
  session().key(VK_BACK);
  session().key(VK_BACK);
  EXPECT_EQ(rows(), Rows{}) << "a text shorter than the answered one has no answer yet";
  hold(false);
  EXPECT_TRUE(session().wait_until([&] { return rows() == Rows{"alpha.txt", "alpine/"}; }));
}

TEST_F(StalledFileSystem, TheShellClosesWhileAReadHangsAndKeepsItsList) {
  make_tree();
  start_in(tree_, {"alpaca"});
  hold(true);
  session().type("alp");
  ASSERT_TRUE(wait_for_a_held_read());
  close_shell();
  EXPECT_FALSE(session().running()) << "the close waited for the file system";
  // Closing during the stuck read must still leave the recent list in the settings file.
  EXPECT_NE(ini().find("Cmd0=alpaca"), std::string::npos);
}

}  // namespace
}  // namespace shell_tests
