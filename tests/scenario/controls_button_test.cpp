// Buttons as a person uses them: clicks, Space, Esc during a press, check boxes, radio groups,
// the group box, owner-drawn buttons and disabled ones; what the parent is told.
#include "controls_fixture.h"

namespace controls_test {
namespace {

TEST_F(ControlsTest, AClickIsAPressAndAReleaseInside) {
  open();
  click_middle(IDCANCEL);
  // Comparing the whole list of codes shows that the press alone told the parent nothing and the
  // release told it once.
  EXPECT_EQ(codes_from(IDCANCEL), std::vector<int>{BN_CLICKED});
  EXPECT_EQ(session.focus(), item(IDCANCEL));

  // Pressed, dragged off and released outside: no click, and the button is up again.
  Parent::commands.clear();
  RECT r = client_of(item(IDCANCEL));
  session.press(item(IDCANCEL), r.right / 2, r.bottom / 2);
  // The 0x0004 bit of BM_GETSTATE is set while the button is held down with the pointer inside it.
  EXPECT_TRUE(send(IDCANCEL, BM_GETSTATE) & 0x0004);
  // The point is 30 pixels past the right edge in the button's own coordinates, so the button must
  // keep following the mouse outside its window to notice that it left and come up.
  session.move_to(item(IDCANCEL), r.right + 30, r.bottom / 2);
  EXPECT_FALSE(send(IDCANCEL, BM_GETSTATE) & 0x0004);
  session.release(item(IDCANCEL), r.right + 30, r.bottom / 2);
  EXPECT_TRUE(codes_from(IDCANCEL).empty());
}

TEST_F(ControlsTest, SpaceClicksOnReleaseAndEscCancelsTheHeldPress) {
  open();
  SetFocus(item(kCheck));
  session.key_down(VK_SPACE);
  EXPECT_TRUE(send(kCheck, BM_GETSTATE) & 0x0004);
  // Key down only shows the press. The click and the change of the check mark both wait for key
  // up.
  EXPECT_TRUE(codes_from(kCheck).empty());
  session.key_up(VK_SPACE);
  EXPECT_EQ(codes_from(kCheck), std::vector<int>{BN_CLICKED});
  EXPECT_EQ(send(kCheck, BM_GETCHECK), BST_CHECKED);

  session.key_down(VK_SPACE);
  // Sent straight to the check box, because Esc pressed through the session would be taken by the
  // dialog as Cancel.
  SendMessage(item(kCheck), WM_KEYDOWN, VK_ESCAPE, 0);
  session.key_up(VK_SPACE);
  // Still the one click from before: the key up after Esc finds no press to finish, and the check
  // mark keeps its state.
  EXPECT_EQ(codes_from(kCheck).size(), 1u);
  EXPECT_EQ(send(kCheck, BM_GETCHECK), BST_CHECKED);
}

TEST_F(ControlsTest, AutoCheckBoxTogglesAndTellsTheParentEachTime) {
  open();
  click_middle(kCheck);
  EXPECT_EQ(send(kCheck, BM_GETCHECK), BST_CHECKED);
  click_middle(kCheck);
  EXPECT_EQ(send(kCheck, BM_GETCHECK), BST_UNCHECKED);
  EXPECT_EQ(codes_from(kCheck), (std::vector<int>{BN_CLICKED, BN_CLICKED}));
  // Sets the mark from the program's side, without a click, and reads it back through the dialog.
  CheckDlgButton(dialog, kCheck, BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kCheck), BST_CHECKED);
}

TEST_F(ControlsTest, AutoRadioButtonClearsOnlyTheOthersOfItsGroup) {
  open();
  // Set before the steps so that a clear reaching past the group would show up after any of them.
  send(kRadioElsewhere, BM_SETCHECK, BST_CHECKED);
  // The button to click and the marks expected on A and B afterwards. B is clicked twice in a row
  // to show that clicking a chosen button leaves it chosen.
  struct Step {
    int clicked;
    UINT a, b;
  } steps[] = {{kRadioA, 1, 0}, {kRadioB, 0, 1}, {kRadioB, 0, 1}, {kRadioA, 1, 0}};
  for (const Step& step : steps) {
    click_middle(step.clicked);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kRadioA), step.a) << "after " << step.clicked;
    EXPECT_EQ(IsDlgButtonChecked(dialog, kRadioB), step.b) << "after " << step.clicked;
    EXPECT_EQ(IsDlgButtonChecked(dialog, kRadioElsewhere), 1u) << "another group";
  }
  // A is clicked in the first and last steps, so it reports twice; losing its mark when B is
  // clicked reports nothing.
  EXPECT_EQ(codes_from(kRadioA), (std::vector<int>{BN_CLICKED, BN_CLICKED}));
}

TEST_F(ControlsTest, ArrowKeysChooseTheAutoRadioButtonTheyReach) {
  open();
  click_middle(kRadioA);
  // One key does two things: it moves the focus to B and chooses it, which also clears A.
  session.key(VK_DOWN);
  EXPECT_EQ(session.focus(), item(kRadioB));
  EXPECT_EQ(IsDlgButtonChecked(dialog, kRadioB), 1u);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kRadioA), 0u);
}

TEST_F(ControlsTest, GroupBoxTakesNeitherClicksNorFocusAndTheMouseReachesWhatItFrames) {
  open();
  HWND before = session.focus();
  RECT r = client_of(item(kGroup));
  // Aims at the lower right corner, three pixels inside the box. The focus is compared with what
  // it was before, so the test does not depend on where it starts.
  session.click(item(kGroup), r.right - 3, r.bottom - 3);
  EXPECT_EQ(session.focus(), before);
  EXPECT_TRUE(codes_from(kGroup).empty());
  click_middle(kRadioB);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kRadioB), 1u);
}

TEST_F(ControlsTest, DisabledButtonIsNotClickable) {
  open();
  click_middle(kDisabledCheck);
  EXPECT_TRUE(codes_from(kDisabledCheck).empty());
  EXPECT_EQ(IsDlgButtonChecked(dialog, kDisabledCheck), 0u);
  // The same click works once the button is enabled, which shows that being disabled was all that
  // stopped it.
  EnableWindow(item(kDisabledCheck), TRUE);
  session.idle();
  click_middle(kDisabledCheck);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kDisabledCheck), 1u);
}

TEST_F(ControlsTest, DefaultPushButtonIsFoundByTheDialogAndEnterPressesIt) {
  open();
  // The dialog's answer holds the id in its low word and a flag in its high word, so the id has to
  // be cut out before comparing.
  EXPECT_EQ(LOWORD(SendMessage(dialog, DM_GETDEFID, 0, 0)), IDOK);
  EXPECT_EQ(SendMessage(item(IDOK), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, DLGC_DEFPUSHBUTTON);
  EXPECT_EQ(SendMessage(item(IDCANCEL), WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON,
            DLGC_UNDEFPUSHBUTTON);
  // Enter is pressed from the edit field, so the click on OK comes from its being the default
  // button and not from its having the focus.
  SetFocus(item(kEdit));
  session.key(VK_RETURN);
  EXPECT_EQ(codes_from(IDOK), std::vector<int>{BN_CLICKED});
}

TEST_F(ControlsTest, OwnerDrawnButtonIsDrawnSelectedWhileHeld) {
  open();
  HWND button = item(kOwnerDraw);
  RECT r = client_of(button);
  // Emptied before the press and again before the release, so that back() is a drawing caused by
  // that step and not an older one.
  Parent::draws.clear();
  session.press(button, r.right / 2, r.bottom / 2);
  ASSERT_FALSE(Parent::draws.empty());
  EXPECT_TRUE(Parent::draws.back().state & ODS_SELECTED);
  // The pixel in the middle shows that the parent's selected drawing reached the window, beyond
  // the request having been made.
  EXPECT_EQ(session.pixel(button, r.right / 2, r.bottom / 2), kBlack);
  EXPECT_TRUE(codes_from(kOwnerDraw).empty());

  Parent::draws.clear();
  session.release(button, r.right / 2, r.bottom / 2);
  ASSERT_FALSE(Parent::draws.empty());
  EXPECT_FALSE(Parent::draws.back().state & ODS_SELECTED);
  EXPECT_NE(session.pixel(button, r.right / 2, r.bottom / 2), kBlack);
  EXPECT_EQ(codes_from(kOwnerDraw), std::vector<int>{BN_CLICKED});
}

TEST_F(ControlsTest, DoubleClickOnAnOwnerDrawnButtonTellsTheParentTwice) {
  open();
  session.double_click(item(kOwnerDraw), 4, 4);
  // The second press is reported as BN_DOUBLECLICKED in place of another BN_CLICKED, and
  // afterwards the button must not stay pressed.
  EXPECT_EQ(codes_from(kOwnerDraw), (std::vector<int>{BN_CLICKED, BN_DOUBLECLICKED}));
  EXPECT_FALSE(send(kOwnerDraw, BM_GETSTATE) & 0x0004);
}

TEST_F(ControlsTest, DoubleClickOnAPushButtonIsTwoClicks) {
  open();
  session.double_click(item(IDCANCEL), 4, 4);
  // A plain push button handles the second press like any other, so quick clicking loses none;
  // compare the owner-drawn button above.
  EXPECT_EQ(codes_from(IDCANCEL), (std::vector<int>{BN_CLICKED, BN_CLICKED}));
}

}  // namespace
}  // namespace controls_test
