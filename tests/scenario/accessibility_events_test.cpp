// What the window system tells a screen reader's bridge as a person works the shell: focus moves,
// typing, check marks, the list opening, menus, windows opening and closing.
#include "scenario/accessibility_fixture.h"

namespace shell_tests {
namespace {

using namespace platform::a11y;
using Kind = BridgeEvent::Kind;
using ::testing::ElementsAre;

// Builds the service by hand instead of calling listen(), because listen() clears the recorded
// events after start_now() and the focus told at the start would be lost with them.
TEST_F(AccessibilityTest, StartingTellsWhereTheFocusIs) {
  start_shell();
  service_ = std::make_unique<AccessibilityService>(
      "riveroduzu", [this](AccessibleHost*, std::string*) { return &bridge_; });
  service_->start_now();
  EXPECT_TRUE(service_->running());
  EXPECT_TRUE(told_focus(node(command_edit())));
}

// Typing tells the text; the bridge reads the caret with it. A caret moved alone is told alone.
TEST_F(AccessibilityTest, TypingTellsTheTextAndArrowsTheCaret) {
  start_shell();
  listen();
  session().type("ab");
  // Each typed character is told separately, so "ab" gives two events; told() matches a state of 0
  // unless it is given another.
  EXPECT_EQ(told(Kind::text, node(command_edit())).size(), 2u);
  bridge_.events.clear();
  session().key(VK_LEFT);
  EXPECT_EQ(told(Kind::caret, node(command_edit())).size(), 1u);
  EXPECT_TRUE(told(Kind::text, node(command_edit())).empty());
}

TEST_F(AccessibilityTest, TheSetupDialogTellsItsOpeningFocusAndChecks) {
  start_shell();
  listen();
  system_command(IDM_SETUP);
  HWND setup = session().find_window("Setup Nebbo");
  ASSERT_TRUE(setup);
  EXPECT_FALSE(told(Kind::children, kRootNode).empty());
  // The opening is told as a pair: the dialog becomes active and the main window stops being so,
  // once each.
  EXPECT_EQ(told(Kind::window_opened, node(setup)).size(), 1u);
  EXPECT_EQ(told(Kind::window_activated, node(setup)).size(), 1u);
  EXPECT_EQ(told(Kind::window_deactivated, node(main_window())).size(), 1u);
  EXPECT_TRUE(told_focus(node(GetDlgItem(setup, IDOK))));

  bridge_.events.clear();
  session().key(VK_TAB);
  session().key(VK_TAB);
  // Both focus moves stay in the record, so the stop on Cancel can still be checked after the
  // second Tab.
  EXPECT_TRUE(told_focus(node(GetDlgItem(setup, IDCANCEL))));
  EXPECT_TRUE(told_focus(node(GetDlgItem(setup, IDC_THREE_BUTTON))));
  session().key(VK_SPACE);
  // The box starts out checked, so Space clears it and the single state event carries on = false.
  EXPECT_THAT(told(Kind::state, node(GetDlgItem(setup, IDC_THREE_BUTTON)), kChecked),
              ElementsAre(false));
  // Clearing the box wakes the right-button group.
  EXPECT_THAT(told(Kind::state, node(GetDlgItem(setup, IDC_MAXIMIZE)), kEnabled),
              ElementsAre(true));

  bridge_.events.clear();
  // Taken before Esc, because GetDlgItem cannot find the button once the dialog is destroyed.
  const NodeId ok = node(GetDlgItem(setup, IDOK));
  session().key(VK_ESCAPE);
  EXPECT_EQ(told(Kind::destroyed, node(setup)).size(), 1u);
  EXPECT_EQ(told(Kind::destroyed, ok).size(), 1u);
  EXPECT_TRUE(told_focus(node(command_edit())));
}

TEST_F(AccessibilityTest, TheListTellsItsOpeningItsItemsAndItsClosing) {
  write_ini("[MRUCommands]\nCmd0=game.exe\nCmd1=other one\n");
  start_shell();
  listen();
  session().key(VK_DOWN, static_cast<unsigned>(platform::Modifier::alt));
  session().key(VK_DOWN);
  session().key(VK_DOWN);
  // Items are parts of the combo box's window, counted from 1: part 1 is "game.exe" and part 2 is
  // "other one".
  const NodeId first = node_of(command_box().value, 1);
  const NodeId second = node_of(command_box().value, 2);
  EXPECT_TRUE(told_focus(first));
  EXPECT_TRUE(told_focus(second));
  EXPECT_EQ(name(second), "other one");
  bridge_.events.clear();
  session().key(VK_ESCAPE);
  EXPECT_THAT(told(Kind::state, node(command_box()), kExpanded), ElementsAre(false));
  EXPECT_TRUE(told_focus(node(command_edit())));
  // Closed, the arrows step through the items in the field alone: no item is the focus.
  bridge_.events.clear();
  session().key(VK_DOWN);
  EXPECT_FALSE(told_focus(first));
  EXPECT_FALSE(told_focus(second));
}

TEST_F(AccessibilityTest, TheMenuTellsItsHighlightAsTheFocusAndGivesItBack) {
  start_shell();
  listen();
  session().key(VK_SPACE, static_cast<unsigned>(platform::Modifier::alt));
  std::vector<NodeId> focused;
  // Opening the menu must move the focus exactly once, to an item and not to the menu itself; that
  // node is kept for the check after the menu closes.
  for (const BridgeEvent& e : bridge_.events) {
    if (e.kind == Kind::focus)
      focused.push_back(e.node);
  }
  ASSERT_EQ(focused.size(), 1u);
  EXPECT_EQ(tree_.role(focused[0]), Role::menu_item);
  session().key(VK_END);
  ASSERT_EQ(bridge_.events.back().kind, Kind::focus);
  EXPECT_EQ(name(bridge_.events.back().node), "Empty list");
  bridge_.events.clear();
  session().key(VK_ESCAPE);
  EXPECT_TRUE(told_focus(node(command_edit())));
  // The low 16 bits leave out the item's part of the node, which gives the menu window itself, the
  // node whose end is told.
  EXPECT_EQ(told(Kind::destroyed, focused[0] & 0xFFFF).size(), 1u);
}

TEST_F(AccessibilityTest, ARenamedWindowTellsItsName) {
  start_shell();
  listen();
  SetWindowText(main_window(), "Renamed");
  // The event is expected as soon as SetWindowText returns, with no turn of the message loop
  // between.
  EXPECT_EQ(told(Kind::name, node(main_window())).size(), 1u);
  EXPECT_EQ(name(node(main_window())), "Renamed");
}

TEST_F(AccessibilityTest, TheServiceLeavesTheBridgeWhenItEnds) {
  start_shell();
  listen();
  close_shell();
  // The shell closes first and the service ends after it, the order the fixture's destructor keeps
  // too. The flag can still be read here because bridge_ belongs to the fixture, not to the
  // service.
  service_.reset();
  EXPECT_TRUE(bridge_.stopped);
}

}  // namespace
}  // namespace shell_tests
