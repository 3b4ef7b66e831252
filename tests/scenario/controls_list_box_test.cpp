// The list box as the open-file dialog's lists use it: keys, letters, clicks, double-clicks, the
// wheel and the scroll bar, sorting, and what the parent is told.
#include <algorithm>

#include "controls/list_box.h"
#include "controls_fixture.h"

namespace controls_test {
namespace {

// The twelve names are added in alphabetical order, so the tests can use fixed indexes: "cherry"
// 2, "date" 4, "grape" 7, "lime" 11. No item is selected at the start, and LB_GETCURSEL then gives
// -1.
class ListBoxTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    open();
    list = item(kList);
    for (const char* name : {"apple", "banana", "cherry", "cranberry", "date", "elder", "fig",
                             "grape", "guava", "kiwi", "lemon", "lime"})
      SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    session.idle();
    Parent::commands.clear();
  }
  int selected() { return static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0)); }
  int top() { return static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0)); }
  // Gives the middle of a row counted from the top of the view, so row and item index agree only
  // while the list is not scrolled. With rows 16 pixels high, row 2 is at 1 + 32 + 8 = 41.
  int row_y(int row) const {
    int h = platform::controls::list_item_height();
    return 1 + row * h + h / 2;  // below the one-pixel border
  }
  int visible_rows() const {
    // Takes off the border's two pixels; the division drops a row that is only partly visible.
    return (client_of(list).bottom - 2) / platform::controls::list_item_height();
  }
  HWND list;
};

TEST_F(ListBoxTest, KeysMoveTheSelectionAndKeepItInView) {
  SetFocus(list);
  session.idle();
  // Page Down moves one row less than a full view, so from item 0 it lands on the last visible
  // row.
  int page = visible_rows() - 1;
  struct Step {
    unsigned vk;
    int selected;
  } steps[] = {{VK_DOWN, 0}, {VK_DOWN, 1},    {VK_UP, 0},    {VK_UP, 0},   {VK_END, 11},
               {VK_HOME, 0}, {VK_NEXT, page}, {VK_PRIOR, 0}, {VK_END, 11}, {VK_DOWN, 11}};
  for (const Step& s : steps) {
    session.key(s.vk);
    EXPECT_EQ(selected(), s.selected) << "after key " << s.vk;
    EXPECT_LE(top(), selected());
    EXPECT_GT(top() + visible_rows(), selected());
  }
  // A change of selection is reported; a key that changes nothing is not.
  auto codes = codes_from(kList);
  // Ten keys, eight changes: Up at item 0 and Down at item 11 move nothing. The first Down counts,
  // since it goes from no selection to item 0.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), LBN_SELCHANGE), 8);
}

TEST_F(ListBoxTest, ALetterJumpsToTheNextItemStartingWithIt) {
  SetFocus(list);
  session.idle();
  // The search starts behind the selected item and wraps round: from "cranberry" (3) another "c"
  // returns to "cherry" (2). Case does not matter, and "z" matches nothing, so the selection stays
  // at 8.
  struct Step {
    const char* typed;
    int selected;
  } steps[] = {{"c", 2}, {"c", 3}, {"c", 2}, {"G", 7}, {"g", 8}, {"z", 8}, {"a", 0}};
  for (const Step& s : steps) {
    session.type(s.typed);
    EXPECT_EQ(selected(), s.selected) << "after " << s.typed;
  }
}

TEST_F(ListBoxTest, AClickSelectsAndADoubleClickIsReported) {
  session.click(list, 10, row_y(2));
  EXPECT_EQ(selected(), 2);
  EXPECT_EQ(session.focus(), list);
  Parent::commands.clear();
  session.double_click(list, 10, row_y(3));
  EXPECT_EQ(selected(), 3);
  // The first click of the pair selects row 3 and the second only adds LBN_DBLCLK, so the
  // selection change is reported once.
  EXPECT_EQ(codes_from(kList), (std::vector<int>{LBN_SELCHANGE, LBN_DBLCLK}));
}

TEST_F(ListBoxTest, DraggingMovesTheSelection) {
  session.press(list, 10, row_y(0));
  session.move_to(list, 10, row_y(2));
  EXPECT_EQ(selected(), 2);
  session.release(list, 10, row_y(2));
  // The press takes the focus and selects row 0, and the drag to row 2 is the second change.
  // Letting go reports nothing more.
  EXPECT_EQ(codes_from(kList), (std::vector<int>{LBN_SETFOCUS, LBN_SELCHANGE, LBN_SELCHANGE}));
}

TEST_F(ListBoxTest, TheWheelAndTheScrollBarScroll) {
  RECT r = client_of(list);
  // The middle of the scroll bar, which lies just inside the one-pixel border on the right.
  int bar_x = r.right - 1 - GetSystemMetrics(SM_CXVSCROLL) / 2;
  platform::InputEvent wheel{platform::InputEvent::Kind::wheel};
  POINT corner{0, 0};
  ClientToScreen(list, &corner);
  RECT dialog_rect;
  GetWindowRect(dialog, &dialog_rect);
  wheel.window = dialog.value;
  // The event is addressed to the dialog's window, so the list's corner is converted to screen
  // coordinates and then taken relative to the dialog's corner. The 10 pixels put it well inside
  // the list.
  wheel.x = corner.x - dialog_rect.left + 10;
  wheel.y = corner.y - dialog_rect.top + 10;
  wheel.wheel_delta = -1;
  session.display().queue(wheel);
  session.idle();
  // One notch down scrolls three rows, while a click on an arrow scrolls one.
  EXPECT_EQ(top(), 3);
  session.click(list, bar_x, 3);  // the up arrow
  EXPECT_EQ(top(), 2);
  session.click(list, bar_x, r.bottom - 3);  // the down arrow
  EXPECT_EQ(top(), 3);
  // Back to the top, so that the page step can be read directly from the new top index. A click on
  // the bar between thumb and arrow scrolls one row less than a full view.
  SendMessage(list, LB_SETTOPINDEX, 0, 0);
  session.click(list, bar_x, r.bottom - GetSystemMetrics(SM_CXVSCROLL) - 3);  // below the thumb
  EXPECT_EQ(top(), visible_rows() - 1);
  EXPECT_EQ(selected(), -1) << "scrolling selects nothing";
}

TEST_F(ListBoxTest, ItemMessagesKeepTheSelectionOnItsItem) {
  SendMessage(list, LB_SETCURSEL, 4, 0);  // "date"
  SendMessage(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("avocado"));
  EXPECT_EQ(selected(), 5);
  SendMessage(list, LB_DELETESTRING, 0, 0);
  EXPECT_EQ(selected(), 4);
  char text[32] = {};
  EXPECT_EQ(SendMessage(list, LB_GETTEXT, 4, reinterpret_cast<LPARAM>(text)), 4);
  EXPECT_STREQ(text, "date");
  // The result is the number of items left: 12 plus "avocado", less the two deletions, is 11.
  // Deleting the selected item leaves nothing selected; the selection does not pass to its
  // neighbour.
  EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 4, 0), 11);
  EXPECT_EQ(selected(), LB_ERR);
  // 0xFFFF is -1 in 16 bits and starts the search at the first item. "GU" matches the beginning of
  // "guava" without regard to case, now at 7 because "date" is gone.
  EXPECT_EQ(SendMessage(list, LB_SELECTSTRING, 0xFFFF, reinterpret_cast<LPARAM>("GU")), 7);
  EXPECT_EQ(selected(), 7);
  EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 99, 0), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, 0xFFFF, reinterpret_cast<LPARAM>("KIWI")), 8);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
  EXPECT_TRUE(codes_from(kList).empty()) << "a program's change is not reported";
}

TEST_F(ListBoxTest, SortedListPlacesItemsWithoutRegardToCase) {
  // The dialog's own list has no LBS_SORT, so a second list is created for this test.
  HWND sorted = CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | LBS_SORT, 0, 0, 50, 50, dialog,
                             HMENU(static_cast<WORD>(77)), instance, nullptr);
  for (const char* name : {"beta", "Alpha", "gamma", "alpha2", "Beta"})
    SendMessage(sorted, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  std::vector<std::string> order;
  for (int i = 0; i < 5; ++i) {
    char text[16] = {};
    SendMessage(sorted, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    order.push_back(text);
  }
  // "beta" and "Beta" compare equal and stay in the order they were added. "Alpha" comes before
  // "alpha2" because it is the shorter of two texts that begin alike.
  EXPECT_EQ(order, (std::vector<std::string>{"Alpha", "alpha2", "beta", "Beta", "gamma"}));
  DestroyWindow(sorted);
}

}  // namespace
}  // namespace controls_test
