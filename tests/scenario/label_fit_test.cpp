// Every label of the shell's windows fits its control in the built-in dialog face: the statics,
// push buttons, check boxes, radio buttons and group boxes of the main window, the setup dialog,
// the About box, the open-file dialog and the shell's message boxes, in both looks.
#include <algorithm>

#include "scenario/shell_fixture.h"

namespace shell_tests {
namespace {

// Pixels a control keeps from its text, as the painters lay out its parts.
constexpr int kPushButtonEdges = 8;      // default frame, bevel and focus rectangle, both sides
constexpr int kCheckBoxAndGap = 13 + 4;  // the box and the gap after it
constexpr int kRadioAndGap = 12 + 4;     // the circle and the gap after it
constexpr int kGroupTitleEdges = 12;  // the frame's indent before the title and the gaps around it

struct Cut {
  std::string window;
  std::string text;
  int needed_width = 0;
  int needed_height = 0;
  int width = 0;
  int height = 0;
};

std::ostream& operator<<(std::ostream& out, const Cut& c) {
  return out << c.window << ": \"" << c.text << "\" needs " << c.needed_width << " x "
             << c.needed_height << ", has " << c.width << " x " << c.height;
}

class LabelFit : public ShellTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    write_ini("[Preferences]\n3DControls=" + std::to_string(GetParam()) + "\n");
    install_nebbo();
    start_shell();
    dc_ = CreateCompatibleDC(nullptr);
    SelectObject(dc_, GetStockObject(DEFAULT_GUI_FONT));
  }
  void TearDown() override { DeleteDC(dc_); }

  RECT measure(const std::string& text, int width, UINT format) const {
    RECT r{0, 0, width, 0};
    DrawText(dc_, text.c_str(), -1, &r, format | DT_CALCRECT);
    return r;
  }

  // The room a control leaves its text, and how the text is laid out in it; false when the
  // control shows no text of its own.
  bool text_room(HWND control, int& room, UINT& format) {
    const std::string kind = session().class_name(control);
    const LONG style = GetWindowLong(control, GWL_STYLE);
    RECT r;
    GetClientRect(control, &r);
    format = DT_SINGLELINE;
    if (kind == "static") {
      const int type = style & 0x0F;
      room = r.right;
      format = type == SS_LEFTNOWORDWRAP ? DT_SINGLELINE : DT_WORDBREAK;
      return type <= SS_RIGHT || type == SS_LEFTNOWORDWRAP;
    }
    if (kind != "button") {
      return false;
    }
    switch (style & 0x0F) {
      case BS_PUSHBUTTON:
      case BS_DEFPUSHBUTTON:
        room = r.right - kPushButtonEdges;
        return true;
      case BS_GROUPBOX:
        room = r.right - kGroupTitleEdges;
        return true;
      case BS_OWNERDRAW:
        return false;
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON:
        room = r.right - kRadioAndGap;
        return true;
      default:  // check boxes
        room = r.right - kCheckBoxAndGap;
        return true;
    }
  }

  // Every labelled control of `window` (and of its children) whose text is cut.
  void collect_cuts(HWND window, const std::string& name, std::vector<Cut>& cuts, int& labels) {
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      collect_cuts(c, name, cuts, labels);
      const std::string text = session().text(c);
      int room = 0;
      UINT format = 0;
      if (text.empty() || !text_room(c, room, format)) {
        continue;
      }
      ++labels;
      RECT client;
      GetClientRect(c, &client);
      const RECT need = measure(text, room, format);
      if (need.right > room || need.bottom > client.bottom) {
        cuts.push_back({name, text, static_cast<int>(need.right), static_cast<int>(need.bottom),
                        room, static_cast<int>(client.bottom)});
      }
    }
  }

  void expect_labels_fit(HWND window, const std::string& name, int at_least) {
    ASSERT_TRUE(window) << name;
    std::vector<Cut> cuts;
    int labels = 0;
    collect_cuts(window, name, cuts, labels);
    EXPECT_GE(labels, at_least) << name;
    for (const Cut& c : cuts) {
      ADD_FAILURE() << c;
    }
  }

  HWND other_window() {
    for (HWND top : session().top_levels()) {
      if (top != main_window())
        return top;
    }
    return HWND();
  }

  HDC dc_;
};

TEST_P(LabelFit, MainWindowAndDialogs) {
  expect_labels_fit(main_window(), "main window", 0);
  system_command(IDM_SETUP);
  expect_labels_fit(session().find_window("Setup Nebbo"), "setup dialog", 12);
  session().key(VK_ESCAPE);
  system_command(IDM_ABOUT);
  expect_labels_fit(other_window(), "About box", 3);
  session().key(VK_ESCAPE);
  system_command(IDM_BROWSE);
  expect_labels_fit(session().find_window("Browse"), "open-file dialog", 5);
  session().key(VK_ESCAPE);
}

TEST_P(LabelFit, MessageBoxes) {
  remove_nebbo_from_path();
  enter_command("game.exe");
  expect_labels_fit(session().find_window(APP_CAPTION), "launch failure", 2);
  session().key(VK_RETURN);

  system_command(IDM_SETUP);
  HWND setup = session().find_window("Setup Nebbo");
  ASSERT_TRUE(setup);
  replace_text(GetDlgItem(setup, IDC_SIZE_X), "0");
  session().click_center(GetDlgItem(setup, IDOK));
  expect_labels_fit(session().find_window(APP_CAPTION), "invalid size", 2);
  session().key(VK_RETURN);

  replace_text(GetDlgItem(setup, IDC_SIZE_X), "300");
  session().click_center(GetDlgItem(setup, IDC_USE_CTL3D));
  session().click_center(GetDlgItem(setup, IDOK));
  expect_labels_fit(session().find_window(APP_CAPTION), "restart notice", 2);
  session().key(VK_RETURN);
}

INSTANTIATE_TEST_SUITE_P(Looks, LabelFit, ::testing::Values(1, 0),
                         [](const auto& info) { return info.param ? "ThreeD" : "Flat"; });

}  // namespace
}  // namespace shell_tests
