// The single-line edit field as a person uses it: typing, the caret keys with Shift, the mouse,
// the clipboard keys and messages, the limit, and what the parent is told.
#include "controls_fixture.h"

#include <string>
#include <vector>

namespace controls_test {
namespace {

using platform::Modifier;
// session.key takes its modifiers as a plain unsigned number, so the enumerators are converted
// once here.
constexpr unsigned kShift = static_cast<unsigned>(Modifier::shift);
constexpr unsigned kCtrl = static_cast<unsigned>(Modifier::ctrl);

// Each test sends real input through the session or messages straight to the field, then reads the
// result back with text() and selection(). Offsets are in bytes, not characters, so a caret after
// "é" has moved on by two.
class EditTest : public ControlsTest {
 protected:
  // The order matters: the base class registers the module that open() needs, and the field exists
  // only once the dialog is up. Taking the focus makes the field notify its parent, so the record
  // is cleared last and a test sees only the notifications it causes itself.
  void SetUp() override {
    ControlsTest::SetUp();
    open();
    field = item(kEdit);
    SetFocus(field);
    session.idle();
    Parent::commands.clear();
  }
  std::string text() const { return text_of(field); }
  // EM_GETSEL packs both ends into one result, the start in the low word and the end in the high
  // word. Equal ends mean a bare caret.
  std::pair<int, int> selection() {
    LRESULT sel = SendMessage(field, EM_GETSEL, 0, 0);
    return {LOWORD(sel), HIWORD(sel)};
  }
  // Both ends travel in lParam, 16 bits each, and wParam is left at 0. An end of -1 becomes 0xFFFF
  // through the cast, which the field takes as the end of the text.
  void select(int start, int end) {
    SendMessage(field, EM_SETSEL, 0, MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end)));
    session.idle();
  }
  HWND field;
};

TEST_F(EditTest, TypingInsertsAtTheCaretAndBackspaceDeletes) {
  session.type("game.exe");
  EXPECT_EQ(text(), "game.exe");
  session.key(VK_HOME);
  session.type("my");
  session.key(VK_END);
  // The three backspaces take "exe" from "mygame.exe" and leave the dot, so typing "com" completes
  // "mygame.com".
  session.key(VK_BACK);
  session.key(VK_BACK);
  session.key(VK_BACK);
  session.type("com");
  EXPECT_EQ(text(), "mygame.com");
  session.key(VK_HOME);
  session.key(VK_DELETE);
  EXPECT_EQ(text(), "ygame.com");
}

TEST_F(EditTest, ShiftWithTheCaretKeysSelectsAndTypingReplacesTheSelection) {
  session.type("hello world");
  session.key(VK_LEFT, kShift);
  session.key(VK_LEFT, kShift);
  EXPECT_EQ(selection(), (std::pair{9, 11}));
  // The anchor stays at 11, where the first Shift+Left began, so Shift+Home stretches the
  // selection from 9..11 to 0..11 instead of starting a new one.
  session.key(VK_HOME, kShift);
  EXPECT_EQ(selection(), (std::pair{0, 11}));
  session.key(VK_RIGHT);  // collapses to the end of the selection
  EXPECT_EQ(selection(), (std::pair{11, 11}));
  // Ctrl+Left goes from 11 to 6, the start of "world". Shift+End then selects 6..11, which the
  // typing replaces.
  session.key(VK_LEFT, kCtrl);
  session.key(VK_END, kShift);
  session.type("there");
  EXPECT_EQ(text(), "hello there");
}

TEST_F(EditTest, NonAsciiTextIsKeptAndEditedByCharacter) {
  session.type("caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(text(), "caf\xC3\xA9 \xE2\x82\xAC");
  // One backspace removes all three bytes of the euro sign and leaves "café ", six bytes long.
  // Left steps over the blank to 5, and Shift+Left steps over the two-byte "é" to 3, hence the
  // selection 3..5.
  session.key(VK_BACK);
  session.key(VK_LEFT);
  session.key(VK_LEFT, kShift);
  EXPECT_EQ(selection(), (std::pair{3, 5}));
  session.type("e");
  EXPECT_EQ(text(), "cafe ");
}

TEST_F(EditTest, SetSelAcceptsMinusOneForTheEnd) {
  SetWindowText(field, "abcdef");
  // Besides -1, the cases cover ends given in reverse (4,2 reads back as 2,4), an end past the
  // text (99 is cut to 6) and an empty selection.
  struct Case {
    int start, end;
    std::pair<int, int> expected;
  } cases[] = {{0, -1, {0, 6}}, {2, 4, {2, 4}}, {4, 2, {2, 4}}, {1, 99, {1, 6}}, {3, 3, {3, 3}}};
  for (const Case& c : cases) {
    select(c.start, c.end);
    EXPECT_EQ(selection(), c.expected) << c.start << "," << c.end;
  }
}

TEST_F(EditTest, GetTextCopiesWhatFitsWithoutSplittingACharacter) {
  SetWindowText(field, "a\xC3\xA9z");  // a, é (two bytes), z
  struct Case {
    // The size includes the terminating zero. Size 3 leaves two bytes for text, enough for "a" and
    // half of "é", so only "a" is copied; size 4 has room for the whole character. The result
    // counts the bytes copied without the terminator.
    WPARAM size;
    const char* expected;
    LRESULT copied;
  } cases[] = {{0, "", 0},  {1, "", 0},          {2, "a", 1},
               {3, "a", 1}, {4, "a\xC3\xA9", 3}, {9, "a\xC3\xA9z", 4}};
  for (const Case& c : cases) {
    char buffer[16];
    // The filler shows whether the buffer was touched at all: with size 0 not even a terminator
    // may be written, so the first '#' has to survive.
    std::fill(std::begin(buffer), std::end(buffer), '#');
    LRESULT copied = SendMessage(field, WM_GETTEXT, c.size, reinterpret_cast<LPARAM>(buffer));
    EXPECT_EQ(copied, c.copied) << "size " << c.size;
    if (c.size > 0)
      EXPECT_STREQ(buffer, c.expected) << "size " << c.size;
    else
      EXPECT_EQ(buffer[0], '#');
  }
  // The length is in bytes as well: three characters, four bytes.
  EXPECT_EQ(SendMessage(field, WM_GETTEXTLENGTH, 0, 0), 4);
}

TEST_F(EditTest, LimitBindsTypingAndPastingButNotSetText) {
  SendMessage(field, EM_LIMITTEXT, 4, 0);
  session.type("123456");
  EXPECT_EQ(text(), "1234");
  // The refused "5" and "6" are what the parent hears about, so the last code is EN_MAXTEXT and
  // not EN_CHANGE.
  EXPECT_EQ(codes_from(kEdit).back(), EN_MAXTEXT);

  SetWindowText(field, "98765");
  EXPECT_EQ(text(), "98765");

  // Two of the four places are taken, so only "34" of the pasted "3456" goes in. With everything
  // selected, the paste frees all four places first and fits whole.
  SetWindowText(field, "12");
  select(2, 2);
  session.display().set_clipboard_text("3456");
  session.key('V', kCtrl);
  EXPECT_EQ(text(), "1234");
  select(0, -1);
  session.key(VK_INSERT, kShift);  // the selection's room counts
  EXPECT_EQ(text(), "3456");
}

TEST_F(EditTest, PasteKeepsOnlyTheFirstLine) {
  session.type("run ");
  session.display().set_clipboard_text("first line\r\nsecond line\n");
  SendMessage(field, WM_PASTE, 0, 0);
  EXPECT_EQ(text(), "run first line");
  // Text set by the program is cut at the line break too, here at a lone "\n", while the paste
  // above was cut at "\r\n".
  SetWindowText(field, "a\nb");
  EXPECT_EQ(text(), "a");
}

TEST_F(EditTest, ClipboardKeysAndMessagesCutCopyAndClear) {
  session.type("alpha beta");
  select(0, 5);
  session.key('C', kCtrl);
  EXPECT_EQ(session.display().clipboard_text(), "alpha");
  // Copying leaves the selection in place, so Ctrl+X cuts the same "alpha" without selecting it
  // again.
  session.key('X', kCtrl);
  EXPECT_EQ(text(), " beta");
  session.key(VK_END);
  session.key('V', kCtrl);
  EXPECT_EQ(text(), " betaalpha");
  select(0, 1);
  session.key(VK_DELETE, kShift);  // Shift+Del cuts
  EXPECT_EQ(session.display().clipboard_text(), " ");
  select(0, 4);
  session.key(VK_INSERT, kCtrl);  // Ctrl+Ins copies
  EXPECT_EQ(session.display().clipboard_text(), "beta");
  // WM_CLEAR deletes the selected "beta" but leaves the clipboard alone. It still holds "beta"
  // from the copy, so the check after this cannot tell the two apart by the text alone.
  SendMessage(field, WM_CLEAR, 0, 0);
  EXPECT_EQ(text(), "alpha");
  EXPECT_EQ(session.display().clipboard_text(), "beta");
  select(0, -1);
  SendMessage(field, WM_CUT, 0, 0);
  EXPECT_EQ(text(), "");
  SendMessage(field, WM_COPY, 0, 0);  // nothing selected: the clipboard stays
  EXPECT_EQ(session.display().clipboard_text(), "alpha");
}

TEST_F(EditTest, ReplaceSelInsertsAtTheCaret) {
  SetWindowText(field, "nebbo");
  select(5, 5);
  SendMessage(field, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(" game.exe"));
  EXPECT_EQ(text(), "nebbo game.exe");
  // The caret ends up behind the inserted text with nothing selected: 5 bytes of "nebbo" plus 9
  // inserted make 14.
  EXPECT_EQ(selection(), (std::pair{14, 14}));
}

TEST_F(EditTest, ChangesAreReportedUpdateThenChange) {
  session.type("ab");
  // Each typed character is a change of its own to the parent, with EN_UPDATE before EN_CHANGE,
  // although undo treats the run as one.
  EXPECT_EQ(codes_from(kEdit), (std::vector<int>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
  Parent::commands.clear();
  session.key(VK_LEFT);  // moving the caret changes nothing
  session.key(VK_HOME);
  session.key(VK_BACK);  // nothing before the caret
  EXPECT_TRUE(codes_from(kEdit).empty());
}

TEST_F(EditTest, FocusComingAndGoingIsReported) {
  // The field already has the focus from SetUp, so it has to lose it before gaining it can be
  // seen. codes_from leaves out what the check box itself reports.
  SetFocus(item(kCheck));
  session.idle();
  SetFocus(field);
  session.idle();
  EXPECT_EQ(codes_from(kEdit), (std::vector<int>{EN_KILLFOCUS, EN_SETFOCUS}));
}

TEST_F(EditTest, TabbingInSelectsTheWholeText) {
  SetWindowText(field, "300");
  SetFocus(item(kLabel));
  // Cancel comes before the field in the dialog template, and the label between them has no
  // WS_TABSTOP, so one Tab lands on the field.
  SetFocus(item(IDCANCEL));
  session.idle();
  session.key(VK_TAB);
  EXPECT_EQ(session.focus(), field);
  EXPECT_EQ(selection(), (std::pair{0, 3}));
}

TEST_F(EditTest, ControlCharactersOtherThanBackspaceAreIgnored) {
  session.type("a");
  // WM_CHAR is sent directly, so no key handling can swallow the codes first. 0x7F lies above the
  // printable ASCII characters, so a test for codes below the blank would not catch it.
  for (WPARAM c : {WPARAM{1}, WPARAM{9}, WPARAM{13}, WPARAM{27}, WPARAM{0x7F}})
    SendMessage(field, WM_CHAR, c, 0);
  EXPECT_EQ(text(), "a");
}

TEST_F(EditTest, MouseDragSelectsAndDoubleClickSelectsAWord) {
  SetWindowText(field, "abc def");
  session.idle();
  RECT r = client_of(field);
  int y = r.bottom / 2;
  // The press at the left edge puts the anchor at 0, and the release far to the right of the short
  // text puts the caret at its end, 7.
  session.press(field, 1, y);
  session.move_to(field, r.right - 2, y);
  session.release(field, r.right - 2, y);
  EXPECT_EQ(selection(), (std::pair{0, 7}));
  select(0, 0);
  // The word is selected without the blank after it: 0..3, not 0..4.
  session.double_click(field, 3, y);  // on "abc"
  EXPECT_EQ(selection(), (std::pair{0, 3}));
  session.double_click(field, r.right - 2, y);  // past the end: all
  EXPECT_EQ(selection(), (std::pair{0, 7}));
}

TEST_F(EditTest, LongTextScrollsSoTheCaretStaysInView) {
  RECT r = client_of(field);
  // Looks for a black pixel in the right half, leaving out two pixels at the edges so that a
  // border drawn there is not taken for text.
  auto ink_in_right_half = [&] {
    for (int x = r.right / 2; x < r.right - 2; ++x)
      for (int y = 2; y < r.bottom - 2; ++y)
        if (session.pixel(field, x, y) == kBlack)
          return true;
    return false;
  };
  // Blanks far past the field's width, then one letter: it shows only if the text scrolled.
  session.type(std::string(60, ' ') + "W");
  EXPECT_TRUE(ink_in_right_half());
  session.key(VK_HOME);
  // With the caret back at the start, the view shows blanks only and the "W" is out of sight
  // again.
  EXPECT_FALSE(ink_in_right_half());
  EXPECT_EQ(text().size(), 61u);
}

// ---- Undo: one level, as the classic field had

constexpr unsigned kAlt = static_cast<unsigned>(Modifier::alt);

// What a person does to the field, one step of a case.
struct Step {
  // The kind decides which fields count: type and paste read text, key reads vk and modifiers, and
  // undo_message reads none of them.
  enum Kind { type, key, paste, undo_message } kind;
  std::string text;  // typed or pasted
  unsigned vk = 0;
  unsigned modifiers = 0;
};
Step typed(std::string text) {
  return {Step::type, std::move(text)};
}
Step pressed(unsigned vk, unsigned modifiers = 0) {
  return {Step::key, "", vk, modifiers};
}
Step pasted(std::string text) {
  return {Step::paste, std::move(text)};
}
const Step kCtrlZ = pressed('Z', kCtrl);
const Step kAltBackspace = pressed(VK_BACK, kAlt);
const Step kUndoMessage = {Step::undo_message};

struct EditCase {
  // Printed when the case fails, since many cases share one EXPECT_EQ.
  const char* what;
  std::vector<Step> steps;
  std::string expected;
};

// Runs tables of cases: check() empties the field, replays the steps of a case through run() and
// compares only the final text. Notifications are not cleared between cases.
class EditSteps : public EditTest {
 protected:
  void run(const Step& step) {
    switch (step.kind) {
      case Step::type:
        session.type(step.text);
        break;
      case Step::key:
        session.key(step.vk, step.modifiers);
        break;
      case Step::paste:
        // The text is put on the clipboard first, and the paste then goes through Ctrl+V, the same
        // way a person's would.
        session.display().set_clipboard_text(step.text);
        session.key('V', kCtrl);
        break;
      case Step::undo_message:
        SendMessage(field, EM_UNDO, 0, 0);
        session.idle();
        break;
    }
  }
  void check(const std::vector<EditCase>& cases) {
    for (const EditCase& c : cases) {
      // Setting the text also discards the undo state, so a case cannot undo something the case
      // before it did. "Nothing to undo" relies on this.
      SetWindowText(field, "");
      session.idle();
      for (const Step& step : c.steps)
        run(step);
      EXPECT_EQ(text(), c.expected) << c.what;
    }
  }
};

TEST_F(EditSteps, UndoTakesBackTheLastChangeAndASecondUndoRedoesIt) {
  // What matters is where one change ends and the next begins. After "hello", a backspace and "p",
  // undo gives "hell": the typing is undone and the backspace is not. Typing "Z" over "ha" is a
  // single change, so one undo removes the "Z" and brings "ha" back.
  check({
      {"a run of typing is one change", {typed("abc"), kCtrlZ}, ""},
      {"undoing the undo", {typed("abc"), kCtrlZ, kCtrlZ}, "abc"},
      {"Alt+Backspace", {typed("abc"), kAltBackspace}, ""},
      {"EM_UNDO", {typed("abc"), kUndoMessage}, ""},
      {"a caret move ends the run", {typed("abc"), pressed(VK_HOME), typed("x"), kCtrlZ}, "abc"},
      {"a backspace", {typed("hello"), pressed(VK_BACK), kCtrlZ}, "hello"},
      {"typing after a backspace", {typed("hello"), pressed(VK_BACK), typed("p"), kCtrlZ}, "hell"},
      {"a paste", {typed("run "), pasted("game.exe"), kCtrlZ}, "run "},
      {"a cut", {typed("alpha"), pressed(VK_HOME, kShift), pressed('X', kCtrl), kCtrlZ}, "alpha"},
      {"typing over a selection",
       {typed("alpha"), pressed(VK_LEFT, kShift), pressed(VK_LEFT, kShift), typed("Z"), kCtrlZ},
       "alpha"},
      {"a word deleted", {typed("one two"), pressed(VK_BACK, kCtrl), kCtrlZ}, "one two"},
      {"nothing to undo", {kCtrlZ}, ""},
  });
}

TEST_F(EditSteps, AnUndoneChangeComesBackWithItsSelection) {
  session.type("alpha beta");
  select(0, 5);
  session.key(VK_DELETE);
  ASSERT_EQ(text(), " beta");
  session.key('Z', kCtrl);
  EXPECT_EQ(text(), "alpha beta");
  // The deleted text comes back selected, as it was before the Delete key, and not with a bare
  // caret behind it.
  EXPECT_EQ(selection(), (std::pair{0, 5}));
  EXPECT_EQ(codes_from(kEdit).back(), EN_CHANGE) << "an undo is a change like any other";
}

TEST_F(EditSteps, SetTextAndEmptyUndoBufferLeaveNothingToUndo) {
  EXPECT_FALSE(SendMessage(field, EM_CANUNDO, 0, 0));
  session.type("abc");
  EXPECT_TRUE(SendMessage(field, EM_CANUNDO, 0, 0));
  SendMessage(field, EM_EMPTYUNDOBUFFER, 0, 0);
  EXPECT_FALSE(SendMessage(field, EM_CANUNDO, 0, 0));
  session.key('Z', kCtrl);
  EXPECT_EQ(text(), "abc");
  // Typing makes undo available again, so the FALSE that follows shows that SetWindowText dropped
  // it, not the earlier EM_EMPTYUNDOBUFFER.
  session.type("d");
  SetWindowText(field, "set");
  EXPECT_FALSE(SendMessage(field, EM_CANUNDO, 0, 0));
  EXPECT_FALSE(SendMessage(field, EM_UNDO, 0, 0));
  session.key('Z', kCtrl);
  EXPECT_EQ(text(), "set");
}

// ---- Words: Ctrl with Backspace, Delete and the arrows

TEST_F(EditSteps, CtrlBackspaceAndCtrlDeleteRemoveAWord) {
  const Step home = pressed(VK_HOME);
  const Step word_right = pressed(VK_RIGHT, kCtrl);
  const Step word_left = pressed(VK_LEFT, kCtrl);
  const Step delete_word_before = pressed(VK_BACK, kCtrl);
  const Step delete_word_after = pressed(VK_DELETE, kCtrl);
  // Words are divided by blanks, so "game.exe" is one word in spite of its dot. In the second case
  // two Ctrl+Left go from 16 to 13 and then to 4, and the deletion takes "run " with its blank. A
  // selection comes first: only the selected "o" of "one two" goes, not the word.
  check({
      {"the last word", {typed("run game.exe now"), delete_word_before}, "run game.exe "},
      {"a word and the blanks after it",
       {typed("run game.exe now"), word_left, word_left, delete_word_before},
       "game.exe now"},
      {"forward from a word's start",
       {typed("run game.exe now"), home, word_right, delete_word_after},
       "run now"},
      {"forward at the end", {typed("run"), delete_word_after}, "run"},
      {"backward at the start", {typed("run"), home, delete_word_before}, "run"},
      {"a selection only",
       {typed("one two"), pressed(VK_LEFT, kShift), delete_word_before},
       "one tw"},
      {"whole characters",
       {typed("caf\xC3\xA9 \xE2\x82\xAC\xE2\x82\xAC"), delete_word_before},
       "caf\xC3\xA9 "},
      {"Ctrl+Left then typing", {typed("one two"), word_left, typed("new ")}, "one new two"},
      {"Ctrl+Right then typing", {typed("one two"), home, word_right, typed("X")}, "one Xtwo"},
  });
}

// ---- Paste: as much as fits

TEST_F(EditTest, APasteTooWideForAFieldThatDoesNotScrollGoesInAsFarAsItFits) {
  // The dialog creates the field with ES_AUTOHSCROLL. Without that style its width limits the
  // text, which is what this test needs.
  SetWindowLong(field, GWL_STYLE, GetWindowLong(field, GWL_STYLE) & ~ES_AUTOHSCROLL);
  session.type("ab");
  Parent::commands.clear();
  session.display().set_clipboard_text(std::string(500, 'x'));
  session.key('V', kCtrl);
  const std::string kept = text();
  EXPECT_GT(kept.size(), 3u) << "some of the paste goes in";
  // The exact count depends on the width of the font's letters, so the test only bounds it: more
  // than one "x" went in, and far fewer than 500.
  EXPECT_LT(kept.size(), 100u);
  EXPECT_EQ(kept, "ab" + std::string(kept.size() - 2, 'x'));
  // A paste that is cut short is reported like one that meets the EM_LIMITTEXT limit.
  EXPECT_EQ(codes_from(kEdit).back(), EN_MAXTEXT);
  session.type("y");
  EXPECT_EQ(text(), kept) << "the field is full";
}

}  // namespace
}  // namespace controls_test
