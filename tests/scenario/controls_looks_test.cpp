// Every control in both looks: the faces follow the look's colours, and a picture of the test
// dialog in each look is saved under build/screenshots/ for a person to look at.
#include "controls_fixture.h"

namespace controls_test {
namespace {

struct LookCase {
  platform::Look look;
  const char* picture;
  platform::Pixel background;
};

class ControlsLookTest : public ControlsTest, public ::testing::WithParamInterface<LookCase> {
 protected:
  void fill_in() {
    SetWindowText(item(kEdit), "300");
    for (const char* text : {"game.exe", "c:\\games\\other.exe", "setup.exe"})
      SendDlgItemMessage(dialog, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendDlgItemMessage(dialog, kCombo, CB_SETCURSEL, 0, 0);
    for (const char* text : {"..", "[bin]", "game.exe", "nebbo.exe", "readme.txt", "setup.exe",
                             "tools.exe", "zip.exe"})
      SendDlgItemMessage(dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendDlgItemMessage(dialog, kList, LB_SETCURSEL, 2, 0);
    SendDlgItemMessage(dialog, kTypeList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Executables"));
    SendDlgItemMessage(dialog, kTypeList, CB_SETCURSEL, 0, 0);
    CheckDlgButton(dialog, kCheck, BST_CHECKED);
    CheckRadioButton(dialog, kRadioA, kRadioB, kRadioB);
    SetFocus(item(kEdit));
    session.idle();
  }
};

TEST_P(ControlsLookTest, ControlsPaintInTheLooksColours) {
  const LookCase& c = GetParam();
  open(c.look);
  fill_in();
  EXPECT_TRUE(session.save_png(dialog, c.picture));

  // Beside the text of a check box and of a static: the dialog's background.
  RECT check = client_of(item(kCheck));
  EXPECT_EQ(session.pixel(item(kCheck), check.right - 2, check.bottom / 2), c.background);
  RECT label = client_of(item(kLabel));
  EXPECT_EQ(session.pixel(item(kLabel), label.right - 2, label.bottom / 2), c.background);
  // Inside the fields: white in both looks.
  RECT edit = client_of(item(kEdit));
  EXPECT_EQ(session.pixel(item(kEdit), edit.right - 4, edit.bottom / 2), kWhite);
  // The list's selected item is highlighted.
  int h = platform::gdi::dialog_font().height();
  int border = c.look == platform::Look::three_d ? 2 : 1;
  EXPECT_EQ(session.pixel(item(kList), border + 1, border + 2 * h + 1), rgb(0, 0, 0x80));

  // The combo box's list, open, in a picture of its own.
  SendDlgItemMessage(dialog, kCombo, CB_SHOWDROPDOWN, TRUE, 0);
  session.idle();
  for (HWND top : session.top_levels()) {
    if (session.class_name(top) == "combolbox") {
      EXPECT_TRUE(session.save_png(top, std::string("list-") + c.picture));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    BothLooks, ControlsLookTest,
    ::testing::Values(LookCase{platform::Look::flat, "controls-flat.png", kWhite},
                      LookCase{platform::Look::three_d, "controls-3d.png", rgb(0xC0, 0xC0, 0xC0)}),
    [](const auto& info) { return info.param.look == platform::Look::flat ? "Flat" : "ThreeD"; });

}  // namespace
}  // namespace controls_test
