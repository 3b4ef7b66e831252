// Mnemonics in dialogs: each underlined letter moves the focus where the classic dialog manager
// takes it (a label's to the next tab stop after it, a button's to the button, which is pressed),
// with Alt, or alone where the focused control takes no characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win16.h"
#include "support/session.h"

namespace {

using platform::Modifier;
using testing_support::Session;

// Opens one modal dialog in a test session and checks where mnemonic letters move the focus and
// which buttons they click. The item table feeds the dialog template, the template feeds the
// module definition, and the fixture opens the dialog from that before each test. A test sets a
// starting focus, sends a letter with or without Alt and reads the focus back. Clicks take another
// path: the dialog procedure appends them to a static list, which has to be emptied before the
// letter whose clicks are compared.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr int kNameEdit = 100, kOtherEdit = 101, kCheck = 102, kPress = 103, kGroupEdit = 104;
constexpr int kNew = 105, kPrefixEdit = 106, kHidden = 107, kHiddenEdit = 108, kLast = 109;
// The order of the items matters, as it is both the tab order and the order in which a letter is
// searched. Two controls share N: from kLast the search wraps past OK to the label &Name:, while
// from kNameEdit it meets the button &New first.
const win16::DialogItemTemplate kItems[] = {
    {"static", -1, "&Name:", 5, 5, 40, 9, kChild | SS_LEFT},
    {"edit", kNameEdit, "", 50, 5, 60, 12, kChild | WS_TABSTOP | WS_BORDER},
    {"static", -1, "&Other:", 5, 20, 40, 9, kChild | SS_LEFT},
    {"static", -1, "no tab stop", 50, 20, 60, 9, kChild | SS_LEFT},
    {"edit", kOtherEdit, "", 50, 30, 60, 12, kChild | WS_TABSTOP | WS_BORDER},
    {"button", kCheck, "&Check", 5, 45, 60, 12, kChild | WS_TABSTOP | BS_AUTOCHECKBOX},
    {"button", kPress, "&Press", 70, 45, 40, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON},
    {"button", -1, "&Group", 5, 60, 110, 30, kChild | BS_GROUPBOX},
    {"edit", kGroupEdit, "", 10, 70, 60, 12, kChild | WS_TABSTOP | WS_BORDER},
    {"button", kNew, "&New", 75, 70, 35, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON},
    {"static", -1, "S&kip", 5, 95, 40, 9, kChild | SS_LEFT | SS_NOPREFIX},
    {"edit", kPrefixEdit, "", 50, 95, 60, 12, kChild | WS_TABSTOP | WS_BORDER},
    {"static", kHidden, "&Hidden", 5, 110, 40, 9, WS_CHILD | SS_LEFT},
    {"edit", kHiddenEdit, "", 50, 110, 60, 12, kChild | WS_TABSTOP | WS_BORDER},
    {"button", kLast, "&Last", 5, 125, 40, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON},
    {"button", IDOK, "OK", 70, 125, 40, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
};
const win16::DialogTemplate kDialogs[] = {
    {300, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_SETFONT, 10, 10, 120, 145,
     "Mnemonics", "MS Sans Serif", 8, kItems},
};
const win16::ModuleDefinition kModule{"MNEMONIC", "Mnemonic module", kDialogs, {}, {}};

// The buttons clicked, by id.
struct Commands {
  // Static because the dialog procedure gets no pointer to the fixture. It outlives each test, so
  // SetUp empties it.
  static inline std::vector<int> seen;
};

// Records the buttons' clicks (the edits' focus notifications are commands too).
BOOL CALLBACK mnemonic_dialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_COMMAND:
      // In the 16-bit packing the id is in wParam and the notification code in the high word of
      // lParam. BN_CLICKED is zero, and an edit's focus notification has a nonzero code, so it is
      // dropped here.
      if (HIWORD(lParam) == BN_CLICKED)
        Commands::seen.push_back(static_cast<int>(wParam));
      // Escape reaches a dialog as the command IDCANCEL, which ends the modal loop. A click on OK
      // is recorded but leaves the dialog open.
      if (wParam == IDCANCEL)
        EndDialog(hwnd, 0);
      return TRUE;
    default:
      return FALSE;
  }
}

class DialogMnemonics : public ::testing::Test {
 protected:
  void SetUp() override {
    Commands::seen.clear();
    instance_ = session_.register_module(kModule);
    // DialogBox returns when the dialog has ended, so the procedure instance is freed after its
    // last use. The test goes on while the dialog is still open, and finds it by its caption.
    session_.run([this] {
      FARPROC proc = MakeProcInstance(mnemonic_dialog, instance_);
      DialogBox(instance_, MAKEINTRESOURCE(300), HWND(), proc);
      FreeProcInstance(proc);
    });
    dialog_ = session_.find_window("Mnemonics");
    ASSERT_TRUE(dialog_);
  }
  void TearDown() override {
    // Escape cancels the dialog so that DialogBox can return; a session that has already stopped
    // is sent no key.
    if (session_.running())
      session_.key(VK_ESCAPE);
  }
  void focus(int id) {
    SetFocus(GetDlgItem(dialog_, id));
    session_.idle();
  }
  void alt(char letter) {
    // The virtual-key code of a letter is its upper-case ASCII code, so 'n' is sent as 0x4E.
    const unsigned vk = static_cast<unsigned>(std::toupper(letter));
    const unsigned alt_held = static_cast<unsigned>(Modifier::alt);
    session_.key_down(VK_MENU, alt_held);
    session_.key(vk, alt_held);
    session_.key_up(VK_MENU);
  }
  int focused() const { return GetDlgCtrlID(GetFocus()); }
  bool checked(int id) const { return IsDlgButtonChecked(dialog_, id) != 0; }

  Session session_;
  HINSTANCE instance_;
  HWND dialog_;
};

TEST_F(DialogMnemonics, EachUnderlinedLetterTakesTheFocusWhereItShould) {
  const struct {
    char letter;
    int from;
    int focus;
    std::vector<int> commands;
    const char* why;
  } cases[] = {
      {'n', kLast, kNameEdit, {}, "a label hands the focus to the next tab stop"},
      {'n', kNameEdit, kNew, {kNew}, "the next control with the letter after the focus"},
      {'o', kNameEdit, kOtherEdit, {}, "past a static that is no tab stop"},
      {'g', kNameEdit, kGroupEdit, {}, "a group box hands the focus on like a label"},
      {'p', kNameEdit, kPress, {kPress}, "a push button is pressed"},
      {'l', kNameEdit, kLast, {kLast}, "searched on from the focus"},
      {'k', kNameEdit, kNameEdit, {}, "SS_NOPREFIX: a static without mnemonic"},
      {'h', kNameEdit, kNameEdit, {}, "a hidden control has none"},
      {'z', kGroupEdit, kGroupEdit, {}, "no control has it"},
  };
  for (const auto& c : cases) {
    focus(c.from);
    // Emptied after the starting focus is set, so the list holds just what the letter causes.
    Commands::seen.clear();
    alt(c.letter);
    EXPECT_EQ(focused(), c.focus) << "Alt+" << c.letter << ": " << c.why;
    EXPECT_EQ(Commands::seen, c.commands) << "Alt+" << c.letter << ": " << c.why;
    EXPECT_TRUE(session_.running());
  }
}

TEST_F(DialogMnemonics, ACheckBoxIsFocusedAndToggled) {
  focus(kNameEdit);
  alt('c');
  EXPECT_EQ(focused(), kCheck);
  EXPECT_TRUE(checked(kCheck));
  // This time the letter starts from a button and needs no Alt. The search wraps past OK to the
  // check box and clears the mark that Alt+C set.
  focus(kLast);
  session_.type("C");
  EXPECT_EQ(focused(), kCheck);
  EXPECT_FALSE(checked(kCheck)) << "letters match without regard to case";
}

TEST_F(DialogMnemonics, TheLetterAloneActsOnlyWhereTheFocusTakesNoCharacters) {
  focus(kLast);  // a button: takes no characters
  session_.type("n");
  EXPECT_EQ(focused(), kNameEdit);
  session_.type("o");  // an edit takes it as text
  // Had the letter acted as a mnemonic, the focus would now be on kOtherEdit.
  EXPECT_EQ(focused(), kNameEdit);
  EXPECT_EQ(session_.text(GetDlgItem(dialog_, kNameEdit)), "o");
}

TEST_F(DialogMnemonics, ALabelsEditGetsItsWholeTextSelected) {
  SetDlgItemText(dialog_, kNameEdit, "typed before");
  focus(kLast);
  alt('n');
  ASSERT_EQ(focused(), kNameEdit);
  // Typing replaces a selection. With a bare caret the old text would still be there next to
  // "new".
  session_.type("new");
  EXPECT_EQ(session_.text(GetDlgItem(dialog_, kNameEdit)), "new");
}

}  // namespace
