// The drop-down combo box as a person and a program use it: its field, its list in a popup, the
// keys and clicks that open and close it, the CB_ messages, and a subclassed field.
#include <algorithm>

#include "controls/list_box.h"
#include "controls_fixture.h"

namespace controls_test {
namespace {

using platform::Modifier;
// session.key() takes its modifiers as a plain unsigned, so the enum values are converted once
// here.
constexpr unsigned kAlt = static_cast<unsigned>(Modifier::alt);
constexpr unsigned kCtrl = static_cast<unsigned>(Modifier::ctrl);

// Gives each test an open dialog with an empty, closed combo box. `combo` is the box and `field`
// its edit child, both looked up after open() because the windows do not exist before it.
class ComboTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    open();
    combo = item(kCombo);
    field = GetWindow(combo, GW_CHILD);
  }
  // Appends in the order given; tests rely on that order when they name items by index.
  void add(std::initializer_list<const char*> items) {
    for (const char* text : items)
      SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  // Reads the items back through the same messages a program would use. The length is asked first
  // so that each string is sized to fit; the closing null lands on the one std::string already
  // keeps past its end.
  std::vector<std::string> items() {
    std::vector<std::string> out;
    int n = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      std::string text(SendMessage(combo, CB_GETLBTEXTLEN, i, 0), '\0');
      SendMessage(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
      out.push_back(text);
    }
    return out;
  }
  // The open list, or null when it is closed.
  HWND open_list() const {
    // The open list is a popup of its own and not a child of the combo box, so it has to be looked
    // for among the top-level windows by its class name.
    for (HWND top : session.top_levels())
      if (session.class_name(top) == "combolbox")
        return top;
    return HWND();
  }
  bool is_open() const { return open_list() != HWND(); }
  // Clicks three pixels in from the right edge, on the drop-down button. It opens a closed list
  // and closes an open one.
  void click_button() {
    RECT r = client_of(combo);
    session.click(combo, r.right - 3, r.bottom / 2);
  }
  // A point on item `index` of the open list (its frame is one pixel).
  int item_y(int index) const {
    int h = platform::controls::list_item_height();
    // Aims at the middle of the row: with rows 16 pixels high, item 1 is at 1 + 16 + 8 = 25. The
    // index counts from the top visible row, so a scrolled list needs its top index taken off
    // first.
    return 1 + index * h + h / 2;
  }
  // EM_GETSEL packs the start into the low word and the end into the high word; {0, 3} means the
  // first three characters are selected.
  std::pair<int, int> field_selection() {
    LRESULT sel = SendMessage(field, EM_GETSEL, 0, 0);
    return {LOWORD(sel), HIWORD(sel)};
  }
  HWND combo;
  HWND field;
};

TEST_F(ComboTest, TheFieldIsTheFirstChildAndTheBoxIsAsTallAsTheClosedField) {
  EXPECT_EQ(session.class_name(field), "edit");
  RECT box, inner;
  GetWindowRect(combo, &box);
  GetWindowRect(field, &inner);
  // The box was made with a height that includes the list, yet its window must cover just the
  // closed field, or it would lie over the controls beneath it.
  EXPECT_LT(box.bottom - box.top, 30);
  EXPECT_GE(inner.top, box.top);
  EXPECT_LE(inner.bottom, box.bottom);
  SetFocus(combo);
  session.idle();
  // The box does not keep the focus it is given but passes it on to its field.
  EXPECT_EQ(session.focus(), field);
}

TEST_F(ComboTest, MovingTheBoxLaysOutItsFieldAgain) {
  RECT before, box, inner;
  GetWindowRect(field, &before);
  GetWindowRect(combo, &box);
  // GetWindowRect answers in screen coordinates while MoveWindow places a child in its parent's,
  // so the corner is converted to keep the box where it is and change the width alone.
  POINT corner{box.left, box.top};
  ScreenToClient(dialog, &corner);
  MoveWindow(combo, corner.x, corner.y, box.right - box.left + 40, box.bottom - box.top, TRUE);
  session.idle();
  GetWindowRect(field, &inner);
  // The field must gain the same 40 pixels as the box, which leaves the room for the button
  // unchanged.
  EXPECT_EQ(inner.right - inner.left, before.right - before.left + 40);
}

TEST_F(ComboTest, FindStringExactSearchesAfterTheStartThenWrapsToIt) {
  add({"alpha", "Beta", "ALPHA", "gamma"});
  // A search begins at the item after `start` and tries `start` itself last. From 0, "alpha" finds
  // "ALPHA" at 2 and not item 0; from 2 it passes 3 and wraps to 0; "beta" from 1 comes round to 1
  // again. 0xFFFF begins at the top. An empty text equals no item but is a prefix of the first.
  struct Case {
    WPARAM start;
    const char* text;
    LRESULT exact;
    LRESULT prefix;
  } cases[] = {
      {0, "alpha", 2, 2},           {2, "alpha", 0, 0},
      {0xFFFF, "alpha", 0, 0},      {1, "beta", 1, 1},
      {3, "Gamma", 3, 3},           {0, "gam", CB_ERR, 3},
      {0, "delta", CB_ERR, CB_ERR}, {3, "ALPHA", 0, 0},
      {0xFFFF, "", CB_ERR, 0},      {9, "alpha", 0, 0},  // past the items: from the top
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessage(combo, CB_FINDSTRINGEXACT, c.start, reinterpret_cast<LPARAM>(c.text)),
              c.exact)
        << "exact " << c.text << " from " << c.start;
    EXPECT_EQ(SendMessage(combo, CB_FINDSTRING, c.start, reinterpret_cast<LPARAM>(c.text)),
              c.prefix)
        << "prefix " << c.text << " from " << c.start;
  }
  // With no items there is nothing to wrap to, so the search must end with CB_ERR.
  SendMessage(combo, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(combo, CB_FINDSTRINGEXACT, 0xFFFF, reinterpret_cast<LPARAM>("alpha")),
            CB_ERR);
}

// A recent-commands list kept at 20 items through the combo box's messages: the command goes to
// the top, its older copy (found without regard to case) goes, and item 20 drops off.
std::vector<std::string> numbered(int count, int first = 0) {
  // numbered(20) gives "cmd0" to "cmd19", and numbered(19) is the same list without its last item,
  // which is what remains of a full list when the oldest entry drops off.
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i)
    out.push_back("cmd" + std::to_string(first + i));
  return out;
}

TEST_F(ComboTest, TwentyItemListKeepsTheNewestFirstWithoutCopies) {
  // `before` is loaded into the box, `command` is used once, and `after` is the whole list
  // expected, in order; `name` tells which case failed.
  struct Case {
    const char* name;
    std::vector<std::string> before;
    const char* command;
    std::vector<std::string> after;
  };
  std::vector<std::string> twenty = numbered(20);
  auto with_front = [](std::string front, std::vector<std::string> rest) {
    rest.insert(rest.begin(), front);
    return rest;
  };
  // Built by hand from the full list: "cmd7" leaves index 7 and "CMD7" goes to the front, so there
  // are still 20 items and the newest spelling is the one kept.
  std::vector<std::string> twenty_moved = twenty;
  twenty_moved.erase(twenty_moved.begin() + 7);
  twenty_moved.insert(twenty_moved.begin(), "CMD7");
  const Case cases[] = {
      {"new into empty", {}, "game.exe", {"game.exe"}},
      {"third moves up", {"a", "b", "c", "d"}, "c", {"c", "a", "b", "d"}},
      {"case differs", {"a", "Game.EXE"}, "game.exe", {"game.exe", "a"}},
      {"top again", {"a", "b"}, "a", {"a", "b"}},
      {"full, new drops the oldest", twenty, "new", with_front("new", numbered(19))},
      {"full, copy goes, nothing else", twenty, "CMD7", twenty_moved},
      {"copy at the end of a full list", twenty, "cmd19", with_front("cmd19", numbered(19))},
      {"only the copy after the first", {"x", "y", "x"}, "x", {"x", "x", "y"}},
  };
  for (const Case& c : cases) {
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    for (const std::string& s : c.before)
      SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    auto text = reinterpret_cast<LPARAM>(c.command);
    // The older copy is looked for before the insert, or the search could find the new item
    // itself. Starting at 0 means item 0 is tried last: in {"x", "y", "x"} the copy found is at 2,
    // not 0.
    LRESULT found = SendMessage(combo, CB_FINDSTRINGEXACT, 0, text);
    // An insert at 0 moves each older item down by one, which is why the copy is deleted at found
    // + 1 below. In the {"x", "y", "x"} case that is index 3, and {"x", "x", "y"} remains.
    EXPECT_EQ(SendMessage(combo, CB_INSERTSTRING, 0, text), 0) << c.name;
    if (found != CB_ERR)
      SendMessage(combo, CB_DELETESTRING, static_cast<WPARAM>(found + 1), 0);
    // Index 20 exists only when the list has grown to 21 items, so this can be sent each time
    // without asking for the count; on a shorter list it fails with CB_ERR and changes nothing.
    LRESULT trimmed = SendMessage(combo, CB_DELETESTRING, 20, 0);
    // A delete answers with the number of items left. That is 20 in one situation alone: the list
    // was full and the command had no older copy to make room.
    EXPECT_EQ(trimmed,
              items().size() == 20 && c.before.size() == 20 && found == CB_ERR ? 20 : CB_ERR)
        << c.name;
    EXPECT_EQ(items(), c.after) << c.name;
  }
}

TEST_F(ComboTest, TheItemsAreStillThereWhenTheDialogIsDestroyed) {
  add({"one.exe", "two.exe"});
  click_button();  // the list has been open once
  click_button();
  EndDialog(dialog, 0);
  // EndDialog only marks the dialog as finished. The empty message gives its loop something to
  // wake up for, so that it sees the mark and destroys the window.
  PostMessage(dialog, WM_NULL, 0, 0);
  session.idle();
  EXPECT_FALSE(IsWindow(dialog));
  // The combo box must still answer with its items while its parent is being destroyed, because a
  // program may save its list at that moment.
  EXPECT_EQ(Parent::combo_items_at_destroy, (std::vector<std::string>{"one.exe", "two.exe"}));
}

TEST_F(ComboTest, ItemMessagesReportCountsAndBadIndexes) {
  add({"one", "two"});
  // An index of 0xFFFF means the end, so "three" goes in at 2. An index past the end, such as 7,
  // is refused and not moved to the end.
  EXPECT_EQ(SendMessage(combo, CB_INSERTSTRING, 0xFFFF, reinterpret_cast<LPARAM>("three")), 2);
  EXPECT_EQ(SendMessage(combo, CB_INSERTSTRING, 7, reinterpret_cast<LPARAM>("x")), CB_ERR);
  EXPECT_EQ(SendMessage(combo, CB_DELETESTRING, 5, 0), CB_ERR);
  // The answer is the number of items left, not the index deleted: three less one is 2.
  EXPECT_EQ(SendMessage(combo, CB_DELETESTRING, 0, 0), 2);
  EXPECT_EQ(items(), (std::vector<std::string>{"two", "three"}));
  // Two items remain, so index 2 is just past the last one. After the long item is added the same
  // index is valid, and its 400 characters come back uncut.
  EXPECT_EQ(SendMessage(combo, CB_GETLBTEXTLEN, 2, 0), CB_ERR);
  std::string long_item(400, 'q');
  SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(long_item.c_str()));
  EXPECT_EQ(SendMessage(combo, CB_GETLBTEXTLEN, 2, 0), 400);
  EXPECT_EQ(items().back(), long_item);
}

TEST_F(ComboTest, SetCurSelShowsTheItemAndResetContentClearsTheField) {
  add({"one", "two"});
  // Selecting from the program answers with the index and puts the item's text in the field, but
  // tells the parent nothing.
  EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 1, 0), 1);
  EXPECT_EQ(text_of(combo), "two");
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
  SendMessage(combo, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(text_of(combo), "");
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_TRUE(codes_from(kCombo).empty()) << "a program's change is not reported";
}

TEST_F(ComboTest, TextMessagesOnTheBoxActOnTheField) {
  SetWindowText(combo, "typed before");
  EXPECT_EQ(text_of(field), "typed before");
  EXPECT_EQ(GetWindowTextLength(combo), 12);
  SetFocus(combo);
  session.idle();
  // Taking the focus has its own notification, which is cleared so that only the typing is
  // counted.
  Parent::commands.clear();
  // Drops any selection and puts the caret after the text, so that "!" is added and does not
  // replace what is there.
  session.key(VK_END);
  session.type("!");
  EXPECT_EQ(text_of(combo), "typed before!");
  // One typed character gives both codes in this order, the update before the change.
  EXPECT_EQ(codes_from(kCombo), (std::vector<int>{CBN_EDITUPDATE, CBN_EDITCHANGE}));
}

TEST_F(ComboTest, TheButtonOpensTheListAndAClickOnAnItemPicksIt) {
  add({"one", "two", "three"});
  click_button();
  HWND list = open_list();
  ASSERT_TRUE(list);
  EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(GetWindowLong(list, GWL_STYLE) & WS_POPUP, WS_POPUP);
  // The popup belongs to the dialog and not to the combo box, while the focus stays in the field
  // so that typing goes on working with the list open.
  EXPECT_EQ(GetWindow(list, GW_OWNER), dialog);
  EXPECT_EQ(session.focus(), field);
  RECT box, drop;
  GetWindowRect(combo, &box);
  GetWindowRect(list, &drop);
  EXPECT_EQ(drop.top, box.bottom);
  EXPECT_EQ(drop.left, box.left);
  RECT units{0, 0, 0, 70};  // the template's height holds box and list together
  // Turns 70 dialog units into pixels for this dialog's font, so the check holds whatever the
  // font's size is.
  MapDialogRect(dialog, &units);
  EXPECT_EQ(drop.bottom - drop.top + box.bottom - box.top, units.bottom);

  session.click(list, 10, item_y(1));
  EXPECT_FALSE(is_open());
  EXPECT_EQ(text_of(combo), "two");
  // The picked text is left fully selected, so that typing next replaces it.
  EXPECT_EQ(field_selection(), (std::pair{0, 3}));
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
  // The parent hears of the new selection before it hears that the list closed; code that reads
  // the choice on CBN_CLOSEUP depends on this order.
  EXPECT_EQ(codes_from(kCombo),
            (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE, CBN_CLOSEUP}));
}

TEST_F(ComboTest, F4AndAltDownOpenEscAndEnterCloseWithoutReachingTheDialog) {
  add({"one", "two"});
  SetFocus(combo);
  session.idle();
  // The steps follow one another on the same box, so each row starts from the state the one before
  // it left. F4 appears as both the opening and the closing key.
  struct Step {
    unsigned vk;
    unsigned modifiers;
    bool open_after;
  } steps[] = {{VK_F4, 0, true},      {VK_ESCAPE, 0, false}, {VK_DOWN, kAlt, true},
               {VK_RETURN, 0, false}, {VK_F4, 0, true},      {VK_F4, 0, false}};
  for (const Step& s : steps) {
    session.key(s.vk, s.modifiers);
    EXPECT_EQ(is_open(), s.open_after) << "after key " << s.vk;
  }
  // Enter and Esc were used up by the open list, so neither OK nor Cancel may have been pressed so
  // far.
  EXPECT_TRUE(codes_from(IDOK).empty());
  EXPECT_TRUE(codes_from(IDCANCEL).empty());
  // Closed, Enter and Esc are the dialog's.
  session.key(VK_RETURN);
  session.key(VK_ESCAPE);
  EXPECT_EQ(codes_from(IDOK).size(), 1u);
  EXPECT_EQ(codes_from(IDCANCEL).size(), 1u);
}

TEST_F(ComboTest, UpAndDownStepThroughTheItemsOpenOrClosed) {
  add({"one", "two", "three"});
  SetFocus(combo);
  session.idle();
  Parent::commands.clear();
  // With nothing selected, Down picks the first item and does not skip to the second.
  session.key(VK_DOWN);
  EXPECT_EQ(text_of(combo), "one");
  session.key(VK_DOWN);
  EXPECT_EQ(text_of(combo), "two");
  EXPECT_EQ(field_selection(), (std::pair{0, 3}));
  session.key(VK_F4);
  session.key(VK_DOWN);
  EXPECT_EQ(text_of(combo), "three");
  session.key(VK_DOWN);  // the last item stays
  session.key(VK_RETURN);
  EXPECT_FALSE(is_open());
  EXPECT_EQ(text_of(combo), "three");
  session.key(VK_UP);
  EXPECT_EQ(text_of(combo), "two");
  std::vector<int> selchanges;
  for (int code : codes_from(kCombo))
    if (code == CBN_SELCHANGE)
      selchanges.push_back(code);
  // Four changes are told: "one", "two", "three", and back to "two" with Up. Down on the last item
  // changes nothing, and Enter only closes the list, so neither adds one.
  EXPECT_EQ(selchanges.size(), 4u);
}

TEST_F(ComboTest, APressOutsideTheListOrLosingTheFocusClosesIt) {
  add({"one", "two"});
  click_button();
  ASSERT_TRUE(is_open());
  click_middle(IDOK);  // taken by the open list: it closes, the button is not clicked
  EXPECT_FALSE(is_open());
  EXPECT_TRUE(codes_from(IDOK).empty());
  // Closing the list from outside picks nothing, so the field stays empty as before.
  EXPECT_EQ(text_of(combo), "");

  click_button();
  ASSERT_TRUE(is_open());
  click_button();  // the button again closes it
  EXPECT_FALSE(is_open());

  click_button();
  ASSERT_TRUE(is_open());
  SetFocus(item(kEdit));
  session.idle();
  EXPECT_FALSE(is_open());
  // The loss of focus is told last, after the list has closed, so the parent does not hear from
  // the list once the box has lost the focus.
  EXPECT_EQ(codes_from(kCombo).back(), CBN_KILLFOCUS);
}

TEST_F(ComboTest, TheListClosesWhenItsWindowMovesOrAMenuTakesTheMouse) {
  add({"one", "two"});
  click_button();
  ASSERT_TRUE(is_open());
  RECT r;
  GetWindowRect(dialog, &r);
  // Shifts the dialog by ten pixels and keeps its size, so the closing can only come from the
  // move.
  MoveWindow(dialog, r.left + 10, r.top + 10, r.right - r.left, r.bottom - r.top, TRUE);
  session.idle();
  EXPECT_FALSE(is_open()) << "a list left behind would float away from its box";

  click_button();
  ASSERT_TRUE(is_open());
  session.key(VK_SPACE, kAlt);  // the system menu
  EXPECT_FALSE(is_open());
  // Closes the system menu, which would otherwise stay open when the test ends.
  session.key(VK_ESCAPE);
}

TEST_F(ComboTest, AListTooLongForItsHeightHasAScrollBarAndTheWheelScrollsIt) {
  for (int i = 0; i < 20; ++i)
    SendMessage(combo, CB_ADDSTRING, 0,
                reinterpret_cast<LPARAM>(("item " + std::to_string(i)).c_str()));
  click_button();
  HWND list = open_list();
  ASSERT_TRUE(list);
  RECT r = client_of(list);
  // The middle of the scroll bar: half its width in from the right edge, less one pixel for the
  // frame. With a width of 100 and a bar of 16 this is 100 - 8 - 1 = 91.
  int bar_x = r.right - GetSystemMetrics(SM_CXVSCROLL) / 2 - 1;
  EXPECT_NE(session.pixel(list, bar_x, r.bottom / 2), kWhite);
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);
  platform::InputEvent wheel{platform::InputEvent::Kind::wheel};
  RECT outer;
  GetWindowRect(list, &outer);
  // The event is filled in and queued on the display directly, aimed at the popup's own window and
  // not at the field, which has the focus.
  wheel.window = list.value;
  wheel.x = 10;
  wheel.y = 10;
  wheel.wheel_delta = -1;
  session.display().queue(wheel);
  session.idle();
  // One notch of the wheel moves the list by three items, from a top index of 0 to 3.
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 3);
  // The last item can be scrolled to and picked.
  SendMessage(list, LB_SETTOPINDEX, 19, 0);
  session.idle();
  // The list may stop scrolling before item 19 is at the top, so the real top index is read back.
  // If it were 16, item 19 would be in row 3.
  int top = static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0));
  session.click(list, 10, item_y(19 - top));
  EXPECT_EQ(text_of(combo), "item 19");
}

TEST_F(ComboTest, AShortListHasNoScrollBar) {
  add({"one"});
  click_button();
  HWND list = open_list();
  ASSERT_TRUE(list);
  RECT r = client_of(list);
  // Five pixels in from the right edge a scroll bar would cover the background, so white here
  // means there is none.
  EXPECT_EQ(session.pixel(list, r.right - 5, r.bottom / 2), kWhite);
}

// The field subclassed as a program does it: every message passes to the field's own procedure.
FARPROC previous_field_procedure;
// Kept outside the test, like the previous procedure, because a window procedure is a plain
// function and gets no pointer to the fixture.
std::vector<UINT> subclass_saw;
// Notes the key and character messages and hands on everything, noted or not, through
// CallWindowProc. The field goes on working only because nothing is held back, and the previous
// procedure must be stored before such messages arrive.
LRESULT CALLBACK forwarding_procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR || message == WM_KEYDOWN)
    subclass_saw.push_back(message);
  return CallWindowProc(previous_field_procedure, hwnd, message, wParam, lParam);
}

TEST_F(ComboTest, ASubclassedFieldStillTypesEditsPastesAndWorksTheList) {
  add({"first", "second"});
  FARPROC subclass = MakeProcInstance(forwarding_procedure, instance);
  previous_field_procedure =
      FARPROC(SetWindowLong(field, GWL_WNDPROC, static_cast<LONG>(subclass)));
  ASSERT_TRUE(previous_field_procedure);
  subclass_saw.clear();
  SetFocus(combo);
  session.idle();

  session.type("game.exx");
  // Takes the last "x" off "game.exx", and the "e" that follows makes it "game.exe", so deleting
  // and typing are both seen to pass through the subclass.
  session.key(VK_BACK);
  session.type("e");
  EXPECT_EQ(text_of(combo), "game.exe");
  session.key(VK_HOME);
  // A single-line field takes the pasted text up to the line break, so "ignored" is left out and
  // "c:\bin\" goes in at the caret, which Home put before "game.exe".
  session.display().set_clipboard_text("c:\\bin\\\nignored");
  session.key('V', kCtrl);
  EXPECT_EQ(text_of(combo), "c:\\bin\\game.exe");
  // The typed text matches no item and nothing is selected, so Down starts from the first item and
  // replaces the text.
  session.key(VK_DOWN);
  EXPECT_EQ(text_of(combo), "first");
  session.key(VK_F4);
  EXPECT_TRUE(is_open());
  session.key(VK_ESCAPE);
  EXPECT_FALSE(is_open());
  // With the list closed, Enter must still reach the dialog through the subclassed field and press
  // OK.
  session.key(VK_RETURN);
  EXPECT_EQ(codes_from(IDOK).size(), 1u);
  EXPECT_GE(subclass_saw.size(), 10u);

  // The field gets its own procedure back before the instance is freed; the other way round, its
  // next message would call a procedure that is gone.
  SetWindowLong(field, GWL_WNDPROC, static_cast<LONG>(previous_field_procedure));
  FreeProcInstance(subclass);
}

TEST_F(ComboTest, TabbingInSelectsTheFieldsText) {
  SetWindowText(combo, "game.exe");
  SetFocus(item(kEdit));
  session.idle();
  session.key(VK_TAB);
  EXPECT_EQ(session.focus(), field);
  // All eight characters of "game.exe" are selected on arrival, so the "x" typed next replaces
  // them and is not added to them.
  EXPECT_EQ(field_selection(), (std::pair{0, 8}));
  session.type("x");
  EXPECT_EQ(text_of(combo), "x");
}

TEST_F(ComboTest, ADropDownListIsChosenFromNotTypedIn) {
  HWND list_box = item(kTypeList);
  // This kind of box has a child window too, but it only shows the chosen item and takes no typed
  // text.
  HWND shown = GetWindow(list_box, GW_CHILD);
  for (const char* text : {"Executables", "All Files", "Archives", "Batch files"})
    SendMessage(list_box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  SendMessage(list_box, CB_SETCURSEL, 0, 0);
  SetFocus(list_box);
  session.idle();
  Parent::commands.clear();
  // A row with key 0 types its text; the others press the key. A letter goes to the next item that
  // begins with it and wraps round: from "Executables", "a" gives "All Files", then "Archives",
  // then "All Files" again. Backspace changes nothing, as there is no text to edit.
  struct Step {
    const char* typed;
    unsigned key;
    const char* shown;
  } steps[] = {{"a", 0, "All Files"},        {"a", 0, "Archives"},
               {"a", 0, "All Files"},        {"b", 0, "Batch files"},
               {"", VK_BACK, "Batch files"}, {"", VK_HOME, "Executables"},
               {"", VK_END, "Batch files"},  {"", VK_UP, "Archives"}};
  for (const Step& step : steps) {
    if (step.key)
      session.key(step.key);
    else
      session.type(step.typed);
    EXPECT_EQ(text_of(shown), step.shown) << (step.key ? "key" : step.typed);
  }
  // Pasting must leave both the shown text and the selected index alone, since the box shows only
  // its own items.
  session.display().set_clipboard_text("pasted");
  session.key('V', kCtrl);
  EXPECT_EQ(text_of(shown), "Archives");
  EXPECT_EQ(SendMessage(list_box, CB_GETCURSEL, 0, 0), 2);
  auto codes = codes_from(kTypeList);
  // Of the eight steps, Backspace alone leaves the selection where it was, and the paste adds
  // nothing, so seven changes are told.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_SELCHANGE), 7);

  session.click_center(shown);  // a click on the shown item opens the list
  EXPECT_TRUE(is_open());
  HWND list = open_list();
  int top = static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0));
  EXPECT_LE(top, 2);  // the selected item shows
  // "Batch files" is item 3, so its row is 3 less the top index: row 3 if the list opened
  // unscrolled, row 2 if it opened one item down.
  session.click(list, 10, item_y(3 - top));
  EXPECT_FALSE(is_open());
  EXPECT_EQ(text_of(shown), "Batch files");
}

TEST_F(ComboTest, LimitTextBindsTheField) {
  // The limit is set on the box but has to hold in its field: of "abcdef" the first three
  // characters go in and the rest are refused.
  SendMessage(combo, CB_LIMITTEXT, 3, 0);
  SetFocus(combo);
  session.idle();
  session.type("abcdef");
  EXPECT_EQ(text_of(combo), "abc");
}

}  // namespace
}  // namespace controls_test
