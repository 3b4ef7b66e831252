// Static controls: an icon from the module sized to itself, centred text wrapped to the width,
// grey when disabled, and never in the way of the focus.
#include "controls_fixture.h"

namespace controls_test {
namespace {

// Columns of `hwnd` holding a pixel of `ink` within rows [top, bottom).
std::vector<int> ink_columns(testing_support::Session& session, HWND hwnd, int top, int bottom,
                             platform::Pixel ink) {
  RECT r;
  GetClientRect(hwnd, &r);
  std::vector<int> columns;
  for (int x = 0; x < r.right; ++x)
    for (int y = top; y < bottom; ++y)
      if (session.pixel(hwnd, x, y) == ink) {
        columns.push_back(x);
        break;
      }
  return columns;
}

TEST_F(ControlsTest, IconStaticShowsTheModulesIconAtItsOwnSize) {
  open();
  HWND icon = item(kIcon);
  RECT r = client_of(icon);
  EXPECT_EQ(r.right, GetSystemMetrics(SM_CXICON));
  EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYICON));
  EXPECT_TRUE(SendMessage(icon, STM_GETICON, 0, 0));
  int coloured = 0;
  for (int y = 0; y < r.bottom; ++y)
    for (int x = 0; x < r.right; ++x)
      if (session.pixel(icon, x, y) != kWhite)
        ++coloured;
  EXPECT_GT(coloured, r.right * r.bottom / 4);
}

TEST_F(ControlsTest, CentredTextSplitsAtLineFeedsWrapsAndCentresEachLine) {
  open();
  HWND text = item(kCentredText);
  RECT r = client_of(text);
  int line = platform::gdi::dialog_font().height();
  for (int row = 0; row < 3; ++row) {
    auto columns = ink_columns(session, text, row * line, (row + 1) * line, kBlack);
    ASSERT_FALSE(columns.empty()) << "line " << row;
    int left_margin = columns.front();
    int right_margin = r.right - 1 - columns.back();
    EXPECT_LE(std::abs(left_margin - right_margin), 2) << "line " << row;
  }
  // "RiverOduzu" alone is narrower than the wrapped line below it.
  auto first = ink_columns(session, text, 0, line, kBlack);
  auto second = ink_columns(session, text, line, 2 * line, kBlack);
  EXPECT_LT(first.back() - first.front(), second.back() - second.front());
}

TEST_F(ControlsTest, DisabledTextIsGreyAndAStaticNeverTakesTheFocus) {
  open();
  HWND label = item(kLabel);
  RECT r = client_of(label);
  EXPECT_FALSE(ink_columns(session, label, 0, r.bottom, kBlack).empty());
  EnableWindow(label, FALSE);
  session.idle();
  EXPECT_TRUE(ink_columns(session, label, 0, r.bottom, kBlack).empty());
  EXPECT_FALSE(ink_columns(session, label, 0, r.bottom, rgb(0x80, 0x80, 0x80)).empty());

  HWND before = session.focus();
  session.click(label, 2, 2);
  EXPECT_EQ(session.focus(), before);
  EXPECT_EQ(SendMessage(label, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

}  // namespace
}  // namespace controls_test
