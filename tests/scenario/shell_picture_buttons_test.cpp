// The Browse and Launch picture buttons: where they sit, what they show, and what a click does.
#include "scenario/shell_fixture.h"

namespace shell_tests {
namespace {

// Checks the two picture buttons by their screen position, by comparing their pixels with the
// shell's own bitmaps, and by the launches or dialogs that a click brings. The mouse tests split a
// click into press, move and release, so that the face can be examined between the steps. Points
// are relative to the button: 5, 5 lies inside its 24 by 22 pixels, x 60 outside.
class PictureButtons : public ShellTest {
 protected:
  RECT screen_rect(HWND hwnd) const {
    RECT r;
    GetWindowRect(hwnd, &r);
    return r;
  }
  // True when the button shows exactly the named bitmap where the main window's client area
  // leaves it visible.
  ::testing::AssertionResult shows_face(HWND button, LPCSTR bitmapName) {
    // The bitmaps come from the module that owns the main window, so the button is held against
    // the shell's own resources.
    HINSTANCE instance = HINSTANCE(GetWindowWord(main_window(), GWW_HINSTANCE));
    HBITMAP face = LoadBitmap(instance, bitmapName);
    BITMAP info;
    GetObject(face, sizeof(info), &info);
    HDC memory = CreateCompatibleDC(nullptr);
    // GetPixel reads from a device context, so the bitmap has to be selected into one first.
    SelectObject(memory, face);
    RECT client;
    GetClientRect(main_window(), &client);
    POINT corner{0, 0};
    // Takes the button's corner to the screen and back into the main window's client area, where
    // it can be compared with the client width.
    ClientToScreen(button, &corner);
    ScreenToClient(main_window(), &corner);
    // Columns beyond the client area are cut off and cannot be compared. If the client area ends
    // 23 pixels right of the corner, 23 of the 24 columns are checked.
    const int visible_width = std::min<int>(info.bmWidth, client.right - corner.x);
    int wrong = 0;
    for (int y = 0; y < info.bmHeight; ++y) {
      for (int x = 0; x < visible_width; ++x) {
        COLORREF c = GetPixel(memory, x, y);
        // A COLORREF keeps red in its lowest byte, a Pixel in its third: 0xFF8040 becomes
        // 0x4080FF.
        platform::Pixel expected = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        if (expected != (session().pixel(button, x, y) & 0xFFFFFF)) {
          ++wrong;
        }
      }
    }
    // The context goes first, because GDI does not delete a bitmap that is still selected into
    // one.
    DeleteDC(memory);
    DeleteObject(face);
    if (info.bmWidth == 0 || wrong > 0) {
      return ::testing::AssertionFailure() << wrong << " pixels differ from " << bitmapName << " ("
                                           << info.bmWidth << " x " << info.bmHeight << ")";
    }
    return ::testing::AssertionSuccess();
  }
};

class ButtonPlacement : public PictureButtons, public ::testing::WithParamInterface<int> {};

TEST_P(ButtonPlacement, TheButtonsSitCentredBesideTheCommandBox) {
  testing_support::SessionOptions options;
  // Set before the shell starts, because the expected button position depends on the caption
  // height.
  options.frame.caption_height = GetParam();
  make_session(options);
  start_shell();

  RECT dlg = screen_rect(main_window());
  RECT box = screen_rect(command_box());
  RECT browse = screen_rect(browse_button());
  RECT launch = screen_rect(launch_button());
  POINT origin{0, 0};
  // The client area's top left corner on the screen; taking it off gives the buttons' positions
  // inside the main window.
  ClientToScreen(main_window(), &origin);

  EXPECT_EQ(browse.right - browse.left, 24);
  EXPECT_EQ(browse.bottom - browse.top, 22);
  EXPECT_EQ(launch.right - launch.left, 24);
  EXPECT_EQ(launch.left - browse.right, 1) << "one pixel between Browse and Launch";
  EXPECT_EQ(browse.top, launch.top);

  // The classic arithmetic: halvings toward zero, caption and one border taken off.
  int xMid = box.right + static_cast<short>(dlg.right - box.right) / 2 -
             GetSystemMetrics(SM_CXBORDER) - dlg.left;
  // Division rounds toward zero: a box 24 high gives 2 / 2 = 1, and one 21 high gives -1 / 2 = 0,
  // not -1.
  int y = box.top + static_cast<short>(box.bottom - box.top - 22) / 2 -
          GetSystemMetrics(SM_CYCAPTION) - dlg.top;
  EXPECT_EQ(launch.left - origin.x, xMid);
  // xMid is the left edge of Launch; Browse lies one button width and the one-pixel gap before it.
  EXPECT_EQ(browse.left - origin.x, xMid - 24 - 1);
  EXPECT_EQ(launch.top - origin.y, y);

  // As a person sees it: level with the command box, whatever the caption's height. The classic
  // 6-unit dialog face leaves 48 pixels beside the box for the 49 of the pair, so each end
  // reaches one pixel into its neighbour: the box's right edge and the window's border.
  int boxMiddle = (box.top + box.bottom) / 2;
  int buttonMiddle = (launch.top + launch.bottom) / 2;
  // Both middles are rounded to whole pixels, so a difference of one is allowed.
  EXPECT_LE(std::abs(boxMiddle - buttonMiddle), 1);
  EXPECT_GE(browse.left, box.right - 1);
  EXPECT_LE(launch.right, dlg.right);
}

INSTANTIATE_TEST_SUITE_P(CaptionHeights, ButtonPlacement, ::testing::Values(19, 30),
                         [](const auto& info) { return "Caption" + std::to_string(info.param); });

TEST_F(PictureButtons, EachButtonShowsItsNormalFace) {
  start_shell();
  EXPECT_TRUE(shows_face(browse_button(), BMP_BROWSE_NORMAL));
  EXPECT_TRUE(shows_face(launch_button(), BMP_LAUNCH_NORMAL));
}

TEST_F(PictureButtons, HoldingLaunchShowsThePushedFaceAndReleasingLaunches) {
  install_nebbo();
  start_shell();
  session().type("held.exe");
  session().press(launch_button(), 5, 5);
  EXPECT_TRUE(shows_face(launch_button(), BMP_LAUNCH_PUSHED));
  // The release makes the click, so holding the button must not launch anything yet.
  EXPECT_TRUE(launches().empty());
  session().release(launch_button(), 5, 5);
  EXPECT_TRUE(shows_face(launch_button(), BMP_LAUNCH_NORMAL));
  EXPECT_EQ(wait_for_launches(1), (std::vector<Launch>{{1, "held.exe"}}));
}

TEST_F(PictureButtons, HoldingBrowseShowsItsPushedFaceUntilThePointerLeaves) {
  start_shell();
  session().press(browse_button(), 5, 5);
  EXPECT_TRUE(shows_face(browse_button(), BMP_BROWSE_PUSHED));
  // The button is still held here; leaving it is enough to bring the normal face back.
  session().move_to(browse_button(), 60, 5);
  EXPECT_TRUE(shows_face(browse_button(), BMP_BROWSE_NORMAL));
  session().release(browse_button(), 60, 5);
  EXPECT_FALSE(session().find_window("Browse")) << "a release outside is no click";
}

TEST_F(PictureButtons, BrowseShowsItsNormalFaceAgainWhileTheDialogItOpenedIsUp) {
  start_shell();
  session().press(browse_button(), 5, 5);
  // Without having seen the pushed face, the normal one below would prove nothing.
  ASSERT_TRUE(shows_face(browse_button(), BMP_BROWSE_PUSHED));
  session().release(browse_button(), 5, 5);
  ASSERT_TRUE(session().find_window("Browse"));
  // Looked at with the dialog still open, so a repaint that came only after it closed would fail.
  EXPECT_TRUE(shows_face(browse_button(), BMP_BROWSE_NORMAL));
  session().key(VK_ESCAPE);
  EXPECT_TRUE(shows_face(browse_button(), BMP_BROWSE_NORMAL));
}

TEST_F(PictureButtons, AClickGivesTheFocusToTheMainWindow) {
  install_nebbo();
  start_shell();
  session().click(launch_button(), 5, 5);
  EXPECT_NE(session().focus(), launch_button());
  // A missing focus would also pass the check above, so it is ruled out here.
  EXPECT_TRUE(session().focus());
  // The field's parent is the command box, and that one's parent is the main window.
  EXPECT_EQ(GetParent(GetParent(session().focus())), main_window()) << "the command box's field";
  wait_for_launches(1);
}

TEST_F(PictureButtons, TabNeverReachesAPictureButton) {
  start_shell();
  for (int i = 0; i < 4; ++i) {
    session().key(VK_TAB);
    EXPECT_NE(session().focus(), browse_button());
    EXPECT_NE(session().focus(), launch_button());
  }
  for (int i = 0; i < 4; ++i) {
    // Backwards as well, since a button passed over in one direction might still be reached in the
    // other.
    session().key(VK_TAB, static_cast<unsigned>(platform::Modifier::shift));
    EXPECT_NE(session().focus(), browse_button());
    EXPECT_NE(session().focus(), launch_button());
  }
}

TEST_F(PictureButtons, ADoubleClickOnLaunchStartsNebboTwice) {
  install_nebbo();
  start_shell();
  session().type("twice.exe");
  // Windows can deliver the second press as WM_LBUTTONDBLCLK; it has to count as a press too, or
  // only one launch would follow.
  session().double_click(launch_button(), 5, 5);
  EXPECT_EQ(launches_before_marker(), (std::vector<Launch>{{1, "twice.exe"}, {1, "twice.exe"}}));
}

TEST_F(PictureButtons, TheBrowseButtonOpensTheOpenFileDialog) {
  start_shell();
  session().click(browse_button(), 5, 5);
  EXPECT_TRUE(session().find_window("Browse"));
  session().key(VK_ESCAPE);
  EXPECT_FALSE(session().find_window("Browse"));
}

}  // namespace
}  // namespace shell_tests
