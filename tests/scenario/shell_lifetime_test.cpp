// What a run of the shell leaves behind, and how it copes when the platform can make no more
// procedure instances.
#include "gdi/gdi_state.h"
#include "kernel/kernel_state.h"
#include "kernel/procedure_table.h"
#include "scenario/shell_fixture.h"
#include "user/user_state.h"
#include "user/window_manager.h"

namespace shell_tests {
namespace {

// Counts the procedure instances, windows and GDI objects that a shell run leaves, and makes the
// creation of a chosen instance fail. The counts come from the platform's current state, not from
// the shell, so they can still be read after it has ended. A failure has to be armed before the
// step that makes the instance, and it is used up by that step.
class ShellLifetime : public ShellTest {
 protected:
  platform::ProcedureTable& procedures() { return platform::KernelState::current().procedures(); }
};

TEST_F(ShellLifetime, ARunLeavesNoInstanceWindowDcOrBitmapAlive) {
  install_nebbo();
  start_shell();
  enter_command("game.exe");
  wait_for_launches(1);
  post_status(32);
  // Pressed inside and released at x 80, outside the button, so the press is dropped and no second
  // launch is made.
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
  // The counts below mean something only once the shell has ended; a running one still owns its
  // windows and instances.
  ASSERT_FALSE(session().running());

  EXPECT_EQ(procedures().live_instances(), 0u);
  EXPECT_EQ(platform::UserState::current().windows().live_windows(), 0u);
  EXPECT_EQ(platform::gdi::GdiState::current().live_counts(), platform::gdi::LiveCounts{});
}

TEST_F(ShellLifetime, WithoutAnInstanceForTheMainWindowNothingIsShown) {
  // The file gets some content so that the last check can tell an untouched file from an emptied
  // or rewritten one.
  write_ini("[Preferences]\n3DControls=0\n");
  procedures().fail_next(1);
  ::testing::internal::CaptureStderr();
  session().start(WinMain, ApplicationModule());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "riveroduzu: the main window could not be prepared\n");
  EXPECT_FALSE(session().running());
  EXPECT_EQ(session().exit_code(), 1) << "a start that failed is not a success";
  EXPECT_TRUE(session().top_levels().empty());
  EXPECT_EQ(ini(), "[Preferences]\n3DControls=0\n");
}

TEST_F(ShellLifetime, WithoutAnInstanceForADialogItIsNotRun) {
  start_shell();
  procedures().fail_next(1);
  system_command(IDM_SETUP);
  // The one window is the main window.
  EXPECT_EQ(session().top_levels().size(), 1u) << "neither the dialog nor a notice";
  // The first failure went to the setup dialog, so the About box needs its own.
  procedures().fail_next(1);
  system_command(IDM_ABOUT);
  EXPECT_EQ(session().top_levels().size(), 1u);
  EXPECT_TRUE(session().running());
}

// The main window's instance is the first made, the command box's subclass the second.
TEST_F(ShellLifetime, WithoutAnInstanceForTheCommandBoxSubclassTheBoxWorksAsAPlainOne) {
  write_ini("[MRUCommands]\nCmd0=old.exe\n");
  install_nebbo();
  // The first call succeeds, so the main window comes up and only the subclass is refused.
  procedures().fail_call(2);
  start_shell();
  EXPECT_EQ(procedures().live_instances(), 1u) << "only the main window's";
  EXPECT_EQ(session().focus(), command_edit());

  session().type("new.exe");
  EXPECT_EQ(box_text(), "new.exe");
  session().key(VK_RETURN);
  EXPECT_EQ(wait_for_launches(1), (std::vector<Launch>{{1, "new.exe"}}));
  post_status(32);
  EXPECT_EQ(items(), (std::vector<std::string>{"new.exe", "old.exe"}));
  // Escape in the plain box must not end the shell.
  session().key(VK_ESCAPE);
  EXPECT_TRUE(session().running());

  close_shell();
  ASSERT_FALSE(session().running());
  EXPECT_EQ(close_message(), "");
  // The new command goes in front, so old.exe moves from Cmd0 to Cmd1.
  EXPECT_EQ(ini(), "[MRUCommands]\nCmd0=new.exe\nCmd1=old.exe\n");
  EXPECT_EQ(procedures().live_instances(), 0u);
  EXPECT_EQ(platform::UserState::current().windows().live_windows(), 0u);
}

// The setup dialog's instance is the first made after the shell is up, SizeEditProc's the second.
TEST_F(ShellLifetime, WithoutAnInstanceForTheSizeFilterTheSetupDialogStaysAsTheTemplateLeavesIt) {
  write_ini("[Dimensions]\nStartupSizeX=320\nStartupSizeY=240\n");
  start_shell();
  // Taken with the shell up and no dialog open, so the later comparison isolates what the dialog
  // made.
  const std::size_t instances = procedures().live_instances();
  procedures().fail_call(2);
  system_command(IDM_SETUP);
  HWND setup = session().find_window("Setup Nebbo");
  ASSERT_TRUE(setup);

  // The file holds 320 and 240, so an empty field shows that the settings were not loaded.
  EXPECT_EQ(session().text(GetDlgItem(setup, IDC_SIZE_X)), "") << "no size filled in";
  EXPECT_EQ(session().text(GetDlgItem(setup, IDC_SIZE_Y)), "");
  for (int id :
       {IDC_THREE_BUTTON, IDC_MAXIMIZE, IDC_DEFAULT_SIZE, IDC_USE_CTL3D, IDC_QUICK_LAUNCH}) {
    EXPECT_FALSE(IsDlgButtonChecked(setup, id)) << "box " << id;
  }
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(setup, IDC_MAXIMIZE)));

  // Nothing filters or limits what is typed.
  int beeps = session().beeps();
  session().click(GetDlgItem(setup, IDC_SIZE_X), 2, 2);
  session().type("12345ab");
  EXPECT_EQ(session().text(GetDlgItem(setup, IDC_SIZE_X)), "12345ab");
  EXPECT_EQ(session().beeps(), beeps);

  // Cancel, not OK, so the unfiltered text is not saved; the file is compared below.
  session().click_center(GetDlgItem(setup, IDCANCEL));
  EXPECT_FALSE(session().find_window("Setup Nebbo"));
  EXPECT_EQ(procedures().live_instances(), instances) << "the dialog's own instance is released";
  EXPECT_EQ(ini(), "[Dimensions]\nStartupSizeX=320\nStartupSizeY=240\n");

  // The next time the filter is there again.
  system_command(IDM_SETUP);
  // The armed failure is spent, so this dialog gets both instances and fills in 320 from the file.
  setup = session().find_window("Setup Nebbo");
  ASSERT_TRUE(setup);
  EXPECT_EQ(session().text(GetDlgItem(setup, IDC_SIZE_X)), "320");
  session().key(VK_ESCAPE);
  EXPECT_TRUE(session().running());
}

}  // namespace
}  // namespace shell_tests
