// What a run of the shell leaves behind, and how it copes when the platform can make no more
// procedure instances.
#include "gdi/gdi_state.h"
#include "kernel/procedure_table.h"
#include "scenario/shell_fixture.h"
#include "user/window_manager.h"

namespace shell_tests {
namespace {

class ShellLifetime : public ShellTest {
 protected:
  platform::ProcedureTable& procedures() { return session().system().procedures(); }
};

TEST_F(ShellLifetime, ARunLeavesNoInstanceWindowDcOrBitmapAlive) {
  install_nebbo();
  start_shell();
  enter_command("game.exe");
  wait_for_launches(1);
  post_status(32);
  session().press(launch_button(), 3, 3);
  session().move_to(launch_button(), 80, 3);
  session().release(launch_button(), 80, 3);
  system_command(IDM_SETUP);
  session().key(VK_ESCAPE);
  system_command(IDM_ABOUT);
  session().key(VK_ESCAPE);
  system_command(IDM_BROWSE);
  session().key(VK_ESCAPE);
  close_shell();
  ASSERT_FALSE(session().running());

  EXPECT_EQ(procedures().live_instances(), 0u);
  EXPECT_EQ(session().system().windows().live_windows(), 0u);
  EXPECT_EQ(session().system().gdi().live_counts(), platform::gdi::LiveCounts{});
}

TEST_F(ShellLifetime, WithoutAnInstanceForTheMainWindowNothingIsShown) {
  write_ini("[Preferences]\n3DControls=0\n");
  procedures().fail_next(1);
  session().start(WinMain, ApplicationModule());
  EXPECT_FALSE(session().running());
  EXPECT_EQ(session().exit_code(), 0);
  EXPECT_TRUE(session().top_levels().empty());
  EXPECT_EQ(ini(), "[Preferences]\n3DControls=0\n");
}

TEST_F(ShellLifetime, WithoutAnInstanceForADialogItIsNotRun) {
  start_shell();
  procedures().fail_next(1);
  system_command(IDM_SETUP);
  EXPECT_EQ(session().top_levels().size(), 1u) << "neither the dialog nor a notice";
  procedures().fail_next(1);
  system_command(IDM_ABOUT);
  EXPECT_EQ(session().top_levels().size(), 1u);
  EXPECT_TRUE(session().running());
}

}  // namespace
}  // namespace shell_tests
