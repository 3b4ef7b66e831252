// What a screen reader is given of the shell: the tree of its windows and controls with their
// roles, names, labels, states and text, and what it can do through it.
#include "accessibility/window_labels.h"
#include "scenario/accessibility_fixture.h"

namespace shell_tests {
namespace {

using namespace platform::a11y;
using ::testing::ElementsAre;

TEST_F(AccessibilityTest, TheMainWindowIsAFrameWithTheCommandBoxAndThePictureButtons) {
  start_shell();
  EXPECT_EQ(name(kRootNode), "riveroduzu");
  EXPECT_THAT(child_lines(kRootNode), ElementsAre("[frame] 'Nebbo Shell'"));
  // ElementsAre checks the order as well as the content, so a change in the order of the controls
  // fails here too.
  EXPECT_THAT(child_lines(node(main_window())),
              ElementsAre("[combo box] ''", "[push button] 'Browse'", "[push button] 'Launch'"));
  // The box has two children of different kinds: the field is a window with its own handle, while
  // the list is a part of the box's node and is there even when closed.
  EXPECT_THAT(child_lines(node(command_box())), ElementsAre("[text] ''", "[list] ''"));
  EXPECT_EQ(tree_.parent(node(command_edit())), node(command_box()));
  EXPECT_TRUE(has(node(command_edit()), kFocused | kEditable));
  EXPECT_TRUE(has(node(main_window()), kActive));
}

TEST_F(AccessibilityTest, TheRecentListIsReadItemByItemWithTheBoxOpenOrClosed) {
  write_ini("[MRUCommands]\nCmd0=game.exe\nCmd1=other one\n");
  start_shell();
  // The list's node is made from the combo box's handle and kListPart, so it needs no open popup
  // and can be read before the box is ever dropped down.
  const NodeId list = node_of(command_box().value, kListPart);
  EXPECT_THAT(child_lines(list), ElementsAre("[list item] 'game.exe'", "[list item] 'other one'"));
  // Closed, the box still says it can be opened; kExpandable stays apart from kExpanded, which
  // follows the list.
  EXPECT_FALSE(has(node(command_box()), kExpanded));
  EXPECT_TRUE(has(node(command_box()), kExpandable));

  session().key(VK_DOWN, static_cast<unsigned>(platform::Modifier::alt));
  EXPECT_TRUE(has(node(command_box()), kExpanded));
  // Nothing is selected yet, so the first Down lands on item 0 and the second on item 1, the one
  // read below.
  session().key(VK_DOWN);
  session().key(VK_DOWN);
  const NodeId second = children(list)[1];
  // Masking and then comparing asks for all three bits at once, where has() is met by any one of
  // them.
  EXPECT_EQ(tree_.states(second) & (kSelected | kShowing | kFocused),
            kSelected | kShowing | kFocused);
  EXPECT_FALSE(has(children(list)[0], kSelected));
  EXPECT_EQ(text(node(command_edit())), "other one");
  EXPECT_EQ(tree_.index_in_parent(second), 1);
  EXPECT_EQ(tree_.parent(second), list);
  session().key(VK_ESCAPE);
  // The item's node outlives the popup: closing the list takes away kShowing, not the node.
  EXPECT_FALSE(has(second, kShowing));
}

TEST_F(AccessibilityTest, TheSetupDialogsFieldsAreNamedByTheLabelsBesideThem) {
  start_shell();
  system_command(IDM_SETUP);
  HWND setup = session().find_window("Setup Nebbo");
  ASSERT_TRUE(setup);
  EXPECT_EQ(line(node(setup)), "[dialog] 'Setup Nebbo'");
  EXPECT_TRUE(has(node(setup), kModal | kActive));
  const NodeId x = node(GetDlgItem(setup, IDC_SIZE_X));
  const NodeId y = node(GetDlgItem(setup, IDC_SIZE_Y));
  // An edit control's own text is its content, so its name has to come from the label: x is named
  // 'X:' while text(x) gives "300".
  EXPECT_EQ(line(x), "[text] 'X:'");
  EXPECT_EQ(line(y), "[text] 'Y:'");
  EXPECT_EQ(text(x), "300");
  // The link is read in both directions, from field to label and from label back to field.
  // labelled_by() answers kRootNode for a control without a label, as for the OK button below.
  EXPECT_EQ(line(tree_.labelled_by(x)), "[label] 'X:'");
  EXPECT_EQ(tree_.label_for(tree_.labelled_by(y)), y);
  // The labels name nothing else; the group boxes are panels with their own text.
  EXPECT_EQ(tree_.labelled_by(node(GetDlgItem(setup, IDOK))), kRootNode);
  EXPECT_EQ(line(node(GetDlgItem(setup, IDC_SIZE_GROUP))), "[panel] 'Startup size'");
}

TEST_F(AccessibilityTest, TheSetupDialogsButtonsShowTheirStates) {
  start_shell();
  system_command(IDM_SETUP);
  HWND setup = session().find_window("Setup Nebbo");
  ASSERT_TRUE(setup);
  // Bits in `on` must be set and bits in `off` must be clear; a bit named in neither is not
  // checked for that control.
  struct Expected {
    int id;
    const char* line;
    std::uint32_t on;
    std::uint32_t off;
  };
  for (const Expected& e : {
           Expected{IDOK, "[push button] 'OK'", kDefault | kFocused | kEnabled, kCheckable},
           Expected{IDCANCEL, "[push button] 'Cancel'", kEnabled, kDefault | kFocused},
           Expected{IDC_THREE_BUTTON, "[check box] 'Three button mouse'",
                    kChecked | kCheckable | kEnabled, 0},
           Expected{IDC_MAXIMIZE, "[radio button] 'Maximize window'", kCheckable,
                    kChecked | kEnabled},
           Expected{IDC_DEFAULT_SIZE, "[radio button] 'Default window size'", kCheckable,
                    kChecked | kEnabled},
           Expected{IDC_USE_CTL3D, "[check box] 'Use CTL3D.DLL'", kChecked, 0},
       }) {
    const NodeId n = node(GetDlgItem(setup, e.id));
    EXPECT_EQ(line(n), e.line);
    // For Cancel the mask covers kEnabled, kDefault and kFocused, and the result must be kEnabled
    // alone, so one comparison checks both the set and the clear bits.
    EXPECT_EQ(tree_.states(n) & (e.on | e.off), e.on) << e.line;
  }
  // The first control with id -1 is the group box "Right button", disabled with its buttons.
  EXPECT_EQ(line(node(GetDlgItem(setup, -1))), "[panel] 'Right button'");
  EXPECT_FALSE(has(node(GetDlgItem(setup, -1)), kEnabled));
}

TEST_F(AccessibilityTest, TheAboutBoxIsNamedByItsFirstText) {
  start_shell();
  system_command(IDM_ABOUT);
  const std::vector<NodeId> tops = children(kRootNode);
  // The dialog is a second child of the root, after the main window at index 0, and not a child of
  // the main window.
  ASSERT_EQ(tops.size(), 2u);
  EXPECT_EQ(line(tops[1]), "[dialog] 'RiverOduzu ver. 1.3'");
  session().key(VK_RETURN);
  EXPECT_EQ(children(kRootNode).size(), 1u);
}

TEST_F(AccessibilityTest, AFailedLaunchsMessageBoxIsAnAlertWithItsText) {
  // Done before the shell starts, so that the launch below has no program to find and fails.
  remove_nebbo_from_path();
  start_shell();
  enter_command("game.exe");
  HWND box = session().find_window(APP_CAPTION);
  ASSERT_TRUE(box);
  EXPECT_EQ(line(node(box)), "[alert] 'RiverOduzu'");
  // The message is given twice, as the description of the alert and as a label among its children,
  // so it can be read either way.
  EXPECT_EQ(description(node(box)), "Could not launch Nebbo");
  EXPECT_THAT(child_lines(node(box)), ::testing::Contains("[label] 'Could not launch Nebbo'"));
  EXPECT_THAT(child_lines(node(box)), ::testing::Contains("[push button] 'OK'"));
  // Answers the box, so that it is not still open when the fixture's destructor closes the shell.
  session().key(VK_RETURN);
}

TEST_F(AccessibilityTest, TheSystemMenusItemsAreReadWhileItIsOpen) {
  start_shell();
  session().key(VK_SPACE, static_cast<unsigned>(platform::Modifier::alt));
  const std::vector<NodeId> tops = children(kRootNode);
  ASSERT_EQ(tops.size(), 2u);
  EXPECT_EQ(tree_.role(tops[1]), Role::menu);
  std::vector<std::string> items = child_lines(tops[1]);
  // The five last items are taken with end() - 5, which would step before the start of a shorter
  // list, so this has to stop the test. The items before them are left unchecked.
  ASSERT_GE(items.size(), 5u);
  EXPECT_THAT(
      std::vector<std::string>(items.end() - 5, items.end()),
      ElementsAre("[separator] ''", "[menu item] 'Browse...'", "[menu item] 'Setup Nebbo...'",
                  "[menu item] 'About RiverOduzu...'", "[menu item] 'Empty list'"));
  session().key(VK_ESCAPE);
  EXPECT_EQ(children(kRootNode).size(), 1u);
}

TEST_F(AccessibilityTest, TextWrittenThroughTheTreeLandsInTheBoxAsIfTyped) {
  start_shell();
  const NodeId field = node(command_edit());
  const std::string words = "game.exe";
  // The range {0, 0} is empty, so nothing is replaced and the words are inserted at the start.
  ASSERT_TRUE(tree_.replace_text(field, {0, 0}, words.data(), words.size()));
  session().idle();
  EXPECT_EQ(session().text(command_edit()), "game.exe");
  ASSERT_TRUE(tree_.set_selection(field, {0, 4}));
  EXPECT_EQ(tree_.selection(field).start, 0u);
  EXPECT_EQ(tree_.selection(field).end, 4u);
}

TEST_F(AccessibilityTest, AClickThroughTheTreeIsMadeByTheProgramsOwnLoop) {
  start_shell();
  system_command(IDM_SETUP);
  HWND setup = session().find_window("Setup Nebbo");
  ASSERT_TRUE(setup);
  HWND three = GetDlgItem(setup, IDC_THREE_BUTTON);
  // do_action() answers true when the click is accepted, not when it has been made; the check box
  // changes only once idle() has run the queue.
  ASSERT_TRUE(tree_.do_action(node(three)));
  EXPECT_TRUE(IsDlgButtonChecked(setup, IDC_THREE_BUTTON));  // nothing yet: the click is queued
  session().idle();
  EXPECT_FALSE(IsDlgButtonChecked(setup, IDC_THREE_BUTTON));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(setup, IDC_MAXIMIZE)));
  // A disabled control does nothing.
  EnableWindow(three, FALSE);
  // The answer is false at once, so a caller can tell a refused action from one still waiting in
  // the queue.
  EXPECT_FALSE(tree_.do_action(node(three)));
}

TEST_F(AccessibilityTest, ANodeOfAClosedWindowIsGone) {
  start_shell();
  system_command(IDM_SETUP);
  HWND setup = session().find_window("Setup Nebbo");
  // The node is kept past the life of its window on purpose: a screen reader may still hold one
  // when the dialog closes.
  const NodeId ok = node(GetDlgItem(setup, IDOK));
  ASSERT_TRUE(tree_.exists(ok));
  session().key(VK_ESCAPE);
  EXPECT_FALSE(tree_.exists(ok));
  // A stale node gets empty answers instead of an error: no name, no children and no action.
  EXPECT_EQ(name(ok), "");
  EXPECT_EQ(tree_.child_count(ok), 0);
  EXPECT_FALSE(tree_.do_action(ok));
}

// A label as a window holds it, with & marks and line breaks, and the words expected for it.
struct SpokenCase {
  const char* text;
  const char* spoken;
};

// Has no session or shell behind it, since spoken_text() works on the text alone.
class SpokenText : public ::testing::TestWithParam<SpokenCase> {};

TEST_P(SpokenText, DropsMnemonicsAndLineBreaks) {
  EXPECT_EQ(spoken_text(GetParam().text), GetParam().spoken);
}

// A single & is dropped and a double one becomes one &. A line break turns into one space, "\r\n"
// included, but leaves none at the end: "two\r\nlines\n" gives "two lines". "trailing &" loses the
// space before the mark as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpokenText,
    ::testing::Values(SpokenCase{"&OK", "OK"}, SpokenCase{"Save && Quit", "Save & Quit"},
                      SpokenCase{"RiverOduzu\nver. 1.3", "RiverOduzu ver. 1.3"},
                      SpokenCase{"two\r\nlines\n", "two lines"},
                      SpokenCase{"trailing &", "trailing"}, SpokenCase{"", ""}));

}  // namespace
}  // namespace shell_tests
