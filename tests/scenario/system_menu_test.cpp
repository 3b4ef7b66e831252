// The system menu as a person uses it: opened with Alt+Space or a click on the system-menu box,
// driven with the keys and the mouse, each choice reaching the window as WM_SYSCOMMAND.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "gdi/gdi_state.h"
#include "gdi/painter.h"
#include "kernel/kernel_state.h"
#include "kernel/procedure_table.h"
#include "platform/win16.h"
#include "scenario/desktop_shot.h"
#include "support/session.h"
#include "user/services.h"
#include "user/user_state.h"
#include "user/window_manager.h"

namespace {

using testing_support::Session;

// The caption and system-menu styles give the window its box. It has no sizing border and no
// minimize or maximize box, so the default menu in these tests holds just Move and Close.
constexpr DWORD kCaptioned = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
const win16::DialogTemplate kDialogs[] = {
    {400, kCaptioned, 40, 40, 120, 50, "Menu owner", "MS Sans Serif", 8, {}},
};
const win16::ModuleDefinition kModule{"MENUS", "System menu tests", kDialogs, {}, {}};

constexpr UINT kGrayedId = 7;
constexpr UINT kWideId = 0x1234;  // low bits set: must arrive unmasked
// Session takes modifiers as plain unsigned bits, so the enum value is converted once here.
constexpr unsigned kAlt = static_cast<unsigned>(platform::Modifier::alt);

// The dialog procedure is a bare callback with no pointer to the fixture, so what it hears goes
// into a static list. That list outlives a single test, which is why open_owner() clears it first.
struct Owner {
  static inline std::vector<WPARAM> commands;
};

BOOL CALLBACK owner_dialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    // GetSystemMenu with FALSE gives this window a menu of its own to change. After the appends
    // the positions are Move 0, Close 1, separator 2, Browse 3, Setup 4, the grayed item 5 and the
    // wide id 6. The key cases below count on this order.
    case WM_INITDIALOG: {
      HMENU menu = GetSystemMenu(hwnd, FALSE);
      AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
      AppendMenu(menu, MF_STRING, 1, "Browse...");
      AppendMenu(menu, MF_STRING, 4, "Setup Nebbo...");
      AppendMenu(menu, MF_STRING | MF_GRAYED, kGrayedId, "Not now");
      AppendMenu(menu, MF_STRING, kWideId, "Wide id");
      return TRUE;
    }
    case WM_SYSCOMMAND:
      // The two requests to open the menu are left out of the list, so it holds only what was
      // chosen. The value is compared whole: the usual mask of 0xFFF0 would turn 0x1234 into
      // 0x1230.
      if (wParam == SC_MOUSEMENU || wParam == SC_KEYMENU)
        return FALSE;  // the platform opens the menu
      Owner::commands.push_back(wParam);
      // Close is recorded before the dialog ends, so a test can still find it in the list once the
      // program has finished.
      if (wParam == SC_CLOSE)
        EndDialog(hwnd, 0);
      return FALSE;
    default:
      return FALSE;
  }
}

// A run of highlighted rows in the open menu: where the highlighted item is drawn.
struct Band {
  // First highlighted row, counted from the top of the menu's client area; -1 when no row is
  // highlighted.
  int top = -1;
  // One past the last highlighted row, so bottom - top is the height and one item's bottom can
  // equal the next one's top.
  int bottom = -1;
  friend bool operator==(const Band&, const Band&) = default;
};

// Each test starts with the owner dialog open and waiting for input, and drives it from outside
// through the session.
class SystemMenuTest : public ::testing::Test {
 protected:
  void open_owner(platform::Look look) {
    Owner::commands.clear();
    instance = session.register_module(kModule);
    // Automatic subclassing has to be in place before the dialog is created, or the dialog would
    // come up without the 3-D look.
    if (look == platform::Look::three_d) {
      Ctl3dRegister(instance);
      Ctl3dAutoSubclass(instance);
    }
    // DialogBox is modal and stays on the program's thread, while run() returns as soon as the
    // dialog waits for input. The procedure instance is therefore freed only after the dialog has
    // ended.
    session.run([this] {
      FARPROC p = MakeProcInstance(owner_dialog, instance);
      DialogBox(instance, MAKEINTRESOURCE(400), HWND(), p);
      FreeProcInstance(p);
    });
    owner = session.find_window("Menu owner");
    ASSERT_TRUE(owner);
  }
  void SetUp() override { open_owner(platform::Look::flat); }
  void TearDown() override {
    // A test may already have closed the dialog. If not, it is closed here, because the session's
    // destructor reports a program that is still running as a failure.
    if (session.running())
      PostMessage(owner, WM_SYSCOMMAND, SC_CLOSE, 0);
    session.idle();
  }

  HWND popup() const {
    for (HWND top : session.top_levels()) {
      // This is the class name Windows itself gives to menu windows.
      if (session.class_name(top) == "#32768")
        return top;
    }
    return HWND();
  }

  // Walks down one pixel column, x = 4, and takes the first and last rows in the highlight colour.
  // With rows 3 to 20 highlighted the band is {3, 21}. The top byte of the colour is masked off
  // because session.pixel() drops it too.
  Band highlighted_band() {
    const HWND menu = popup();
    RECT r;
    GetClientRect(menu, &r);
    const platform::Pixel highlight =
        platform::gdi::painter(platform::look_of(owner)).highlight() & 0xFFFFFF;
    Band band;
    for (int y = 0; y < r.bottom; ++y) {
      if (session.pixel(menu, 4, y) != highlight)
        continue;
      if (band.top < 0)
        band.top = y;
      band.bottom = y + 1;
    }
    return band;
  }

  void open_with_keyboard() { session.key(VK_SPACE, kAlt); }
  // The point is in whole-window coordinates, frame included, so (4, 4) falls on the system-menu
  // box. Releasing on the same spot leaves the menu open.
  void open_with_mouse() {
    session.press_at(owner, 4, 4);
    session.release_at(owner, 4, 4);
  }

  Session session;
  HINSTANCE instance;
  HWND owner;
};

TEST_F(SystemMenuTest, HoldsThePlatformsItemsThenTheAppendedOnesInOrder) {
  const HMENU menu = GetSystemMenu(owner, FALSE);
  struct Expected {
    const char* text;
    UINT id;
    UINT state;
  };
  const Expected expected[] = {
      {"Move", SC_MOVE, 0},    {"Close\tAlt+F4", SC_CLOSE, 0}, {"", 0, MF_SEPARATOR},
      {"Browse...", 1, 0},     {"Setup Nebbo...", 4, 0},       {"Not now", kGrayedId, MF_GRAYED},
      {"Wide id", kWideId, 0},
  };
  // A fatal check, because the loop below uses the menu's own count to index the expected array.
  ASSERT_EQ(GetMenuItemCount(menu), static_cast<int>(std::size(expected)));
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[64];
    GetMenuString(menu, i, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, expected[i].text) << i;
    EXPECT_EQ(GetMenuItemID(menu, i), expected[i].id) << i;
    EXPECT_EQ(GetMenuState(menu, i, MF_BYPOSITION), expected[i].state) << i;
  }
  // Room for five characters and the terminator: the text is cut to fit, and the returned count
  // leaves the terminator out.
  char text[6];
  EXPECT_EQ(GetMenuString(menu, 4, text, sizeof text, MF_BYCOMMAND), 5);
  EXPECT_STREQ(text, "Setup");
  // An id that no item has gives all bits set, not a state of 0, which would mean a plain enabled
  // item.
  EXPECT_EQ(GetMenuState(menu, 99, MF_BYCOMMAND), 0xFFFFFFFFu);
}

TEST_F(SystemMenuTest, RevertingGivesBackTheDefaultMenuAndRefusesTheOldHandle) {
  const HMENU changed = GetSystemMenu(owner, FALSE);
  // Reverting returns a null handle and destroys the changed menu. The old handle then counts -1
  // items and takes no more, so a caller must fetch the menu again.
  EXPECT_FALSE(GetSystemMenu(owner, TRUE));
  EXPECT_EQ(GetMenuItemCount(changed), -1);
  EXPECT_FALSE(AppendMenu(changed, MF_STRING, 9, "Stale"));
  const HMENU fresh = GetSystemMenu(owner, FALSE);
  ASSERT_EQ(GetMenuItemCount(fresh), 2);
  EXPECT_EQ(GetMenuItemID(fresh, 0), static_cast<UINT>(SC_MOVE));
  EXPECT_EQ(GetMenuItemID(fresh, 1), static_cast<UINT>(SC_CLOSE));
}

// Opens the menu both ways, dismissing it once and choosing from it once, so leftovers of either
// path would show in the counts. Down from the first item reaches Close, which ends the program
// before anything is counted.
TEST_F(SystemMenuTest, NothingOfTheRunIsLeftAlive) {
  open_with_keyboard();
  session.key(VK_DOWN);
  session.key(VK_ESCAPE);
  open_with_mouse();
  session.key(VK_DOWN);
  session.key(VK_RETURN);  // Close
  EXPECT_FALSE(session.running());
  EXPECT_EQ(platform::UserState::current().windows().live_windows(), 0u);
  EXPECT_EQ(platform::KernelState::current().procedures().live_instances(), 0u);
  EXPECT_EQ(platform::gdi::GdiState::current().live_counts(), platform::gdi::LiveCounts{});
}

// Sets a window's system menu beside a free popup menu: closing the window frees the first, while
// the second needs DestroyMenu, which succeeds once and then refuses the dead handle.
TEST_F(SystemMenuTest, MenusOfADestroyedWindowAreFreed) {
  const HMENU menu = GetSystemMenu(owner, FALSE);
  const HMENU own = CreatePopupMenu();
  EXPECT_TRUE(AppendMenu(own, MF_STRING | MF_CHECKED, 3, "Mine"));
  EXPECT_EQ(GetMenuState(own, 3, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
  PostMessage(owner, WM_SYSCOMMAND, SC_CLOSE, 0);
  session.idle();
  EXPECT_FALSE(session.running());
  EXPECT_EQ(GetMenuItemCount(menu), -1);
  EXPECT_EQ(GetMenuItemCount(own), 1);  // not a window's: lives until destroyed
  EXPECT_TRUE(DestroyMenu(own));
  EXPECT_FALSE(DestroyMenu(own));
}

TEST_F(SystemMenuTest, OpensBelowTheSystemMenuBoxWithTheFirstItemHighlighted) {
  open_with_keyboard();
  const HWND menu = popup();
  ASSERT_TRUE(menu);
  RECT owner_rect, menu_rect;
  GetWindowRect(owner, &owner_rect);
  GetWindowRect(menu, &menu_rect);
  POINT client{0, 0};
  ClientToScreen(owner, &client);
  // The popup starts one border width in from the window's left edge, and its top meets the client
  // area, just under the caption.
  EXPECT_EQ(menu_rect.left, owner_rect.left + GetSystemMetrics(SM_CXBORDER));
  EXPECT_EQ(menu_rect.top, client.y);
  const Band first = highlighted_band();
  // Loose bounds, so the check does not hang on exact font metrics: the band must be taller than
  // 10 rows and start within the first five.
  EXPECT_GT(first.bottom - first.top, 10);
  EXPECT_LT(first.top, 5);
  session.key(VK_ESCAPE);
  EXPECT_FALSE(popup());
  EXPECT_TRUE(Owner::commands.empty());
}

TEST_F(SystemMenuTest, TheHighlightMovesItemByItemAndSkipsSeparators) {
  open_with_keyboard();
  // The menu opens with Move highlighted, so its band also gives the height of one item.
  const Band move = highlighted_band();
  const int item_height = move.bottom - move.top;
  session.key(VK_DOWN);
  const Band close = highlighted_band();
  EXPECT_EQ(close.top, move.bottom);
  session.key(VK_DOWN);
  const Band browse = highlighted_band();
  // If Close ended at row 40 and items were 18 rows high, Browse would have to start between 41
  // and 57: a gap is there, but it is smaller than an item.
  EXPECT_GT(browse.top, close.bottom);  // the separator lies between
  EXPECT_LT(browse.top, close.bottom + item_height);
  session.key(VK_END);
  const Band last = highlighted_band();
  session.key(VK_DOWN);
  EXPECT_EQ(highlighted_band(), move);  // round to the top
  session.key(VK_UP);
  EXPECT_EQ(highlighted_band(), last);
  session.key(VK_HOME);
  EXPECT_EQ(highlighted_band(), move);
  session.key(VK_ESCAPE);
}

// One row of the key table: the keys pressed after the menu opens, the commands the owner must
// then have received, and whether the menu is still up.
struct KeyCase {
  const char* name;
  std::vector<unsigned> keys;
  std::vector<WPARAM> commands;
  bool menu_stays_open;
};
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name;
}

class SystemMenuKeys : public SystemMenuTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SystemMenuKeys, ChooseOrDismiss) {
  const KeyCase& c = GetParam();
  open_with_keyboard();
  ASSERT_TRUE(popup());
  // The keys go in one at a time without Alt, and the program handles each before the next is
  // sent.
  for (unsigned key : c.keys)
    session.key(key);
  EXPECT_EQ(Owner::commands, c.commands);
  EXPECT_EQ(static_cast<bool>(popup()), c.menu_stays_open);
  if (c.menu_stays_open)
    session.key(VK_ESCAPE);
}

// Counting starts at Move. Two Downs go to Close and then over the separator to Browse. Up from
// Move wraps to the wide id. End and then Up lands on the grayed item, which can be highlighted,
// but Enter there sends nothing and leaves the menu open.
INSTANTIATE_TEST_SUITE_P(
    Keys, SystemMenuKeys,
    ::testing::Values(KeyCase{"EnterOnMoveOnlyCloses", {VK_RETURN}, {SC_MOVE}, false},
                      KeyCase{"Browse", {VK_DOWN, VK_DOWN, VK_RETURN}, {1}, false},
                      KeyCase{"Setup", {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, {4}, false},
                      KeyCase{"WideIdUnmasked", {VK_UP, VK_RETURN}, {kWideId}, false},
                      KeyCase{"CloseEndsTheDialog", {VK_DOWN, VK_RETURN}, {SC_CLOSE}, false},
                      KeyCase{"GrayedItemIsNotChosen", {VK_END, VK_UP, VK_RETURN}, {}, true},
                      KeyCase{"Escape", {VK_DOWN, VK_ESCAPE}, {}, false},
                      KeyCase{"AltCloses", {VK_DOWN, VK_MENU}, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SystemMenuTest, LettingGoOfTheAltThatOpenedItKeepsItOpenAndAnotherAltClosesIt) {
  // Alt is pressed and let go separately around Space, as fingers do it. Its release arrives when
  // the menu is already open and must not be taken for the fresh Alt that closes it.
  session.key_down(VK_MENU, kAlt);
  session.key(VK_SPACE, kAlt);
  session.key_up(VK_MENU);
  ASSERT_TRUE(popup());
  session.key(VK_MENU, kAlt);
  EXPECT_FALSE(popup());
  EXPECT_TRUE(Owner::commands.empty());
}

TEST_F(SystemMenuTest, AClickOnAnItemChoosesItWhereItIsDrawn) {
  // The first opening only measures where the last item is drawn. Escape records no command, so
  // the list at the end holds the click alone.
  open_with_keyboard();
  session.key(VK_END);
  const Band wide = highlighted_band();
  session.key(VK_ESCAPE);

  open_with_mouse();
  const HWND menu = popup();
  ASSERT_TRUE(menu);
  session.move_to(menu, 20, (wide.top + wide.bottom) / 2);
  EXPECT_EQ(highlighted_band(), wide);  // hovering highlights
  session.click(menu, 20, (wide.top + wide.bottom) / 2);
  EXPECT_FALSE(popup());
  EXPECT_EQ(Owner::commands, (std::vector<WPARAM>{kWideId}));
}

TEST_F(SystemMenuTest, PressOnTheBoxDragAndReleaseOnAnItemChoosesIt) {
  open_with_keyboard();
  session.key(VK_DOWN);
  session.key(VK_DOWN);
  const Band browse = highlighted_band();
  session.key(VK_ESCAPE);

  // Only the press is sent, so the menu has to open while the button is still down. The release
  // over the item then makes the choice, with no second press.
  session.press_at(owner, 4, 4);
  const HWND menu = popup();
  ASSERT_TRUE(menu);
  session.move_to(menu, 20, (browse.top + browse.bottom) / 2);
  session.release(menu, 20, (browse.top + browse.bottom) / 2);
  EXPECT_EQ(Owner::commands, (std::vector<WPARAM>{1}));
}

TEST_F(SystemMenuTest, AClickOutsideDismissesWithoutAChoice) {
  open_with_mouse();
  ASSERT_TRUE(popup());
  RECT client;
  GetClientRect(owner, &client);
  // Three pixels in from the lower right corner of the owner's client area, away from the menu,
  // which hangs from the upper left.
  session.click(owner, client.right - 3, client.bottom - 3);
  EXPECT_FALSE(popup());
  EXPECT_TRUE(Owner::commands.empty());
  EXPECT_TRUE(session.running());
}

TEST_F(SystemMenuTest, LosingTheFocusToAnotherProgramClosesIt) {
  open_with_keyboard();
  ASSERT_TRUE(popup());
  // The event is built by hand and names the owner, not the popup, as the window losing the focus.
  platform::InputEvent lost{platform::InputEvent::Kind::focus_lost};
  lost.window = owner.value;
  session.display().queue(lost);
  session.idle();
  EXPECT_FALSE(popup());
  EXPECT_TRUE(Owner::commands.empty());
}

TEST_F(SystemMenuTest, OtherMessagesAreDispatchedWhileItIsOpen) {
  open_with_keyboard();
  ASSERT_TRUE(popup());
  // The posted 4 reaches the dialog procedure although the menu is tracking input, and handling it
  // does not close the menu.
  PostMessage(owner, WM_SYSCOMMAND, 4, 0);  // as another process's message would arrive
  session.idle();
  EXPECT_EQ(Owner::commands, (std::vector<WPARAM>{4}));
  EXPECT_TRUE(popup());
  session.key(VK_ESCAPE);
}

class SystemMenuLooks : public SystemMenuTest,
                        public ::testing::WithParamInterface<platform::Look> {
 protected:
  // Left empty because the look comes from the test's parameter; the inherited SetUp would open a
  // flat owner first.
  void SetUp() override {}
};

TEST_P(SystemMenuLooks, Screenshot) {
  open_owner(GetParam());
  open_with_keyboard();
  session.key(VK_DOWN);
  session.key(VK_DOWN);
  const HWND menu = popup();
  ASSERT_TRUE(menu);
  const std::string look = GetParam() == platform::Look::flat ? "flat" : "3d";
  EXPECT_TRUE(
      testing_support::save_desktop_png(session, {owner, menu}, "system-menu-" + look + ".png"));
  // The frame is drawn in the look's own way; the items sit on the window background.
  const platform::gdi::Painter& painter = platform::gdi::painter(GetParam());
  RECT r;
  GetClientRect(menu, &r);
  // The sample is taken near the foot of the menu, well below the highlighted Browse, so it must
  // show plain background.
  EXPECT_EQ(session.pixel(menu, r.right / 2, r.bottom - 4), painter.window_background() & 0xFFFFFF);
  session.key(VK_ESCAPE);
}

INSTANTIATE_TEST_SUITE_P(Looks, SystemMenuLooks,
                         ::testing::Values(platform::Look::flat, platform::Look::three_d),
                         [](const auto& info) {
                           return std::string(info.param == platform::Look::flat ? "Flat"
                                                                                 : "ThreeD");
                         });

}  // namespace
