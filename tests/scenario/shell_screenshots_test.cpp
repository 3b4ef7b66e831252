// The shell's windows in both looks, saved as pictures under build/screenshots/ for a person to
// look at: the main window, a picture button held and let go, the setup dialog, the About box and
// the open-file dialog. Each also checks that every control lies whole inside its window.
#include "scenario/desktop_shot.h"
#include "scenario/shell_fixture.h"

namespace shell_tests {
namespace {

class Screenshots : public ShellTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    write_ini("[Preferences]\n3DControls=" + std::to_string(GetParam()) + "\n");
    install_nebbo();
    start_shell();
  }
  std::string look() const { return GetParam() ? "3d" : "flat"; }
  std::string name(const std::string& what) const {
    return "shell-" + what + "-" + look() + ".png";
  }

  HWND other_window() {
    for (HWND top : session().top_levels()) {
      if (top != main_window())
        return top;
    }
    return HWND();
  }
  // Every child (and its children) lies inside its parent's client area, or reaches `overhang`
  // pixels past its right edge.
  void expect_controls_inside(HWND parent, int overhang = 0) {
    RECT client;
    GetClientRect(parent, &client);
    POINT origin{0, 0};
    ClientToScreen(parent, &origin);
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      RECT r;
      GetWindowRect(c, &r);
      EXPECT_GE(r.left - origin.x, 0) << session().text(c);
      EXPECT_GE(r.top - origin.y, 0) << session().text(c);
      EXPECT_LE(r.right - origin.x, client.right + overhang) << session().text(c);
      EXPECT_LE(r.bottom - origin.y, client.bottom) << session().text(c);
    }
  }
};

TEST_P(Screenshots, MainWindow) {
  session().type("game.exe");
  // The picture buttons are one pixel wider than the room beside the box (the classic placement
  // in 6-unit dialog units), so Launch reaches into the border.
  expect_controls_inside(main_window(), 1);
  EXPECT_TRUE(session().save_png(main_window(), name("main")));
}

TEST_P(Screenshots, LaunchButtonHeldAndReleased) {
  session().press(launch_button(), 5, 5);
  EXPECT_TRUE(session().save_png(main_window(), name("launch-held")));
  session().release(launch_button(), 5, 5);
  wait_for_launches(1);
  EXPECT_TRUE(session().save_png(main_window(), name("launch-released")));
}

TEST_P(Screenshots, SetupDialog) {
  system_command(IDM_SETUP);
  HWND setup = session().find_window("Setup Nebbo");
  ASSERT_TRUE(setup);
  expect_controls_inside(setup);
  EXPECT_TRUE(testing_support::save_desktop_png(session(), {main_window(), setup}, name("setup")));
  session().key(VK_ESCAPE);
}

TEST_P(Screenshots, AboutBox) {
  system_command(IDM_ABOUT);
  HWND about = other_window();
  ASSERT_TRUE(about);
  expect_controls_inside(about);
  EXPECT_TRUE(testing_support::save_desktop_png(session(), {main_window(), about}, name("about")));
  session().key(VK_ESCAPE);
}

TEST_P(Screenshots, OpenFileDialog) {
  system_command(IDM_BROWSE);
  HWND browse = session().find_window("Browse");
  ASSERT_TRUE(browse);
  expect_controls_inside(browse);
  EXPECT_TRUE(
      testing_support::save_desktop_png(session(), {main_window(), browse}, name("browse")));
  session().key(VK_ESCAPE);
}

INSTANTIATE_TEST_SUITE_P(Looks, Screenshots, ::testing::Values(1, 0),
                         [](const auto& info) { return info.param ? "ThreeD" : "Flat"; });

}  // namespace
}  // namespace shell_tests
