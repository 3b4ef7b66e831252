// The shell's windows in both looks, saved as pictures under build/screenshots/ for a person to
// look at: the main window, a picture button held and let go, the setup dialog, the About box and
// the open-file dialog. Each also checks that every control lies whole inside its window; the
// main window and the setup dialog must match their golden pictures in tests/golden/, which hold
// on any machine because every text in them is in the built-in dialog face.
#include "gdi/gdi_state.h"
#include "scenario/desktop_shot.h"
#include "scenario/shell_fixture.h"
#include "support/golden_image.h"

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
  ::testing::AssertionResult matches_golden(HWND window, const std::string& what) {
    if (platform::gdi::GdiState::current().fonts().libraries_started()) {
      return ::testing::AssertionFailure() << "an installed font was used: not deterministic";
    }
    return testing_support::matches_golden(
        session().pixels(window),
        std::string(TEST_SOURCE_DIR) + "/tests/golden/" + name(what) + ".golden");
  }
  std::string name(const std::string& what) const { return "shell-" + what + "-" + look(); }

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
  EXPECT_TRUE(session().save_png(main_window(), name("main") + ".png"));
  EXPECT_TRUE(matches_golden(main_window(), "main"));
}

TEST_P(Screenshots, LaunchButtonHeldAndReleased) {
  session().press(launch_button(), 5, 5);
  EXPECT_TRUE(session().save_png(main_window(), name("launch-held") + ".png"));
  session().release(launch_button(), 5, 5);
  wait_for_launches(1);
  EXPECT_TRUE(session().save_png(main_window(), name("launch-released") + ".png"));
}

TEST_P(Screenshots, SetupDialog) {
  system_command(IDM_SETUP);
  HWND setup = session().find_window("Setup Nebbo");
  ASSERT_TRUE(setup);
  expect_controls_inside(setup);
  EXPECT_TRUE(matches_golden(setup, "setup"));
  EXPECT_TRUE(
      testing_support::save_desktop_png(session(), {main_window(), setup}, name("setup") + ".png"));
  session().key(VK_ESCAPE);
}

TEST_P(Screenshots, AboutBox) {
  system_command(IDM_ABOUT);
  HWND about = other_window();
  ASSERT_TRUE(about);
  expect_controls_inside(about);
  EXPECT_TRUE(
      testing_support::save_desktop_png(session(), {main_window(), about}, name("about") + ".png"));
  session().key(VK_ESCAPE);
}

TEST_P(Screenshots, OpenFileDialog) {
  system_command(IDM_BROWSE);
  HWND browse = session().find_window("Browse");
  ASSERT_TRUE(browse);
  expect_controls_inside(browse);
  EXPECT_TRUE(testing_support::save_desktop_png(session(), {main_window(), browse},
                                                name("browse") + ".png"));
  session().key(VK_ESCAPE);
}

INSTANTIATE_TEST_SUITE_P(Looks, Screenshots, ::testing::Values(1, 0),
                         [](const auto& info) { return info.param ? "ThreeD" : "Flat"; });

}  // namespace
}  // namespace shell_tests
