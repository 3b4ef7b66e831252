// The shell when the platform lets it down: a dialog that cannot be created, a settings file that
// stops taking writes part-way, and a runtime directory that gives no number for "NebboMessage".
#include <signal.h>
#include <sys/resource.h>

#include <map>

#include "resources/resources.h"
#include "scenario/shell_fixture.h"

namespace shell_tests {
namespace {

// ---- a dialog that cannot be created

// A control of a class nobody registered: the dialog manager cannot build the dialog, so
// DialogBox gives -1.
constexpr win16::DialogItemTemplate kUnbuildableItems[] = {
    {"no-such-class", 1, "", 0, 0, 10, 10, 0x50000000},
};

// The shell's own module with one dialog template swapped for one that cannot be built.
const win16::ModuleDefinition& module_with_unbuildable(WORD templateId) {
  struct Module {
    win16::DialogTemplate dialogs[3];
    win16::ModuleDefinition definition;
  };
  static std::map<WORD, Module> modules;
  auto [entry, added] = modules.try_emplace(templateId);
  Module& m = entry->second;
  if (added) {
    m.definition = ApplicationModule();
    for (int i = 0; i < 3; ++i) {
      m.dialogs[i] = kShellDialogs[i];
      if (m.dialogs[i].id == templateId) {
        m.dialogs[i].items = kUnbuildableItems;
      }
    }
    m.definition.dialogs = m.dialogs;
  }
  return m.definition;
}

struct UnbuildableCase {
  const char* name;
  WORD templateId;
  WPARAM command;
};
void PrintTo(const UnbuildableCase& c, std::ostream* out) {
  *out << c.name;
}

class UnbuildableDialog : public ShellTest,
                          public ::testing::WithParamInterface<UnbuildableCase> {};

TEST_P(UnbuildableDialog, IsReportedAndTheMainWindowGoesOn) {
  install_nebbo();
  session().start(WinMain, module_with_unbuildable(GetParam().templateId));
  HWND shell = session().find_window("Nebbo Shell");
  ASSERT_TRUE(shell);
  const std::size_t instances = session().live_objects().procedure_instances;

  PostMessage(shell, WM_SYSCOMMAND, GetParam().command, 0);
  session().idle();
  HWND box = session().find_window("Shit!!!");
  ASSERT_TRUE(box) << "no notice";
  EXPECT_EQ(message_text(box), "Couldn't create dialog!");
  EXPECT_TRUE(shows_information_sign(box));
  EXPECT_EQ(session().top_levels().size(), 2u) << "only the shell and the notice";
  session().key(VK_RETURN);

  EXPECT_FALSE(session().find_window("Shit!!!"));
  EXPECT_TRUE(IsWindowEnabled(shell));
  EXPECT_EQ(session().live_objects().procedure_instances, instances)
      << "the dialog's procedure instance is released";
  // The shell still takes commands.
  session().type("after.exe");
  session().key(VK_RETURN);
  EXPECT_EQ(wait_for_launches(1), (std::vector<Launch>{{1, "after.exe"}}));
  session().key(VK_F4, static_cast<unsigned>(platform::Modifier::alt));
  EXPECT_FALSE(session().running());
}

INSTANTIATE_TEST_SUITE_P(Templates, UnbuildableDialog,
                         ::testing::Values(UnbuildableCase{"Setup", IDD_SETUP, IDM_SETUP},
                                           UnbuildableCase{"About", IDD_ABOUT, IDM_ABOUT}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a settings file that stops taking writes part-way

// While it lives, no file of this process (or of programs it starts) may grow beyond `bytes`:
// a write that would make the settings file larger fails, one that keeps or shrinks it succeeds.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    savedSignal_ = ::signal(SIGXFSZ, SIG_IGN);  // fail the write instead of ending the process
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, savedSignal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t savedSignal_ = SIG_DFL;
};

class PartWrite : public ShellTest {};

// Writes 1 to 3 keep the file's size, write 4 adds "3DControls" and fails; writes 5 and 6 would
// fit again, so they show that the writing stopped at the failure.
TEST_F(PartWrite, SetupKeepsTheWritesBeforeTheFailureAndMakesNoneAfter) {
  const std::string before =
      "[Dimensions]\nStartupSizeX=300\nStartupSizeY=200\n\n"
      "[MouseType]\nThreeButtonMouse=0\n\n"
      "[Preferences]\nQuickLaunch=0\n\n"
      "[RightButton]\nMaximize=0\n";
  write_ini(before);
  start_shell();
  system_command(IDM_SETUP);
  HWND setup = session().find_window("Setup Nebbo");
  ASSERT_TRUE(setup);
  replace_text(GetDlgItem(setup, IDC_SIZE_X), "512");
  replace_text(GetDlgItem(setup, IDC_SIZE_Y), "384");
  session().click_center(GetDlgItem(setup, IDC_MAXIMIZE));
  session().click_center(GetDlgItem(setup, IDC_THREE_BUTTON));
  session().click_center(GetDlgItem(setup, IDC_QUICK_LAUNCH));
  ASSERT_TRUE(IsDlgButtonChecked(setup, IDC_USE_CTL3D)) << "3DControls is absent: default on";

  {
    FileSizeLimit limit(before.size() + 5);
    session().click_center(GetDlgItem(setup, IDOK));
    EXPECT_EQ(answer_message_box(), "Could not write ini");
  }
  EXPECT_EQ(session().find_window("Setup Nebbo"), setup) << "the dialog stays open";
  EXPECT_EQ(ini(),
            "[Dimensions]\nStartupSizeX=512\nStartupSizeY=384\n\n"
            "[MouseType]\nThreeButtonMouse=1\n\n"
            "[Preferences]\nQuickLaunch=0\n\n"
            "[RightButton]\nMaximize=0\n");

  session().click_center(GetDlgItem(setup, IDCANCEL));
  EXPECT_FALSE(session().find_window("Setup Nebbo"));
  EXPECT_EQ(ini(),
            "[Dimensions]\nStartupSizeX=512\nStartupSizeY=384\n\n"
            "[MouseType]\nThreeButtonMouse=1\n\n"
            "[Preferences]\nQuickLaunch=0\n\n"
            "[RightButton]\nMaximize=0\n")
      << "Cancel does not undo the writes made";
}

// The list a, b, cccccccc over Cmd0=b, Cmd1=cccccccc: the whole list grows the file, so the save
// fails, and the file keeps its old list complete, with no temporary file left beside it.
TEST_F(PartWrite, TheListSaveFailsWholeAndTheShellStillEnds) {
  const std::string before = "[MRUCommands]\nCmd0=b\nCmd1=cccccccc\nCmd20=zzz\n";
  write_ini(before);
  install_nebbo();
  start_shell();
  enter_command("a");
  wait_for_launches(1);
  post_status(32);
  ASSERT_EQ(items(), (std::vector<std::string>{"a", "b", "cccccccc"}));

  {
    FileSizeLimit limit(before.size() + 3);
    close_shell();
  }
  EXPECT_EQ(close_message(), "Could not write ini");
  EXPECT_FALSE(session().running());
  EXPECT_EQ(ini(), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(session().config_dir()), {}), 1)
      << "only nebbo.ini";
}

// ---- no number for "NebboMessage"

// Without the number no report could reach the window and no start would ever be remembered: the
// shell says why and does not start, and the stored list stays as it was.
class NoStatusMessage : public ShellTest {};

TEST_F(NoStatusMessage, TheStartEndsWithTheReasonAndTheListIsKept) {
  const std::string before = "[MRUCommands]\nCmd0=kept.exe\nCmd1=also kept\n";
  write_ini(before);
  const std::string place = session().runtime_dir() + "/win16";
  const std::string table = place + "/registered-messages";
  ASSERT_EQ(::mkdir(place.c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(table.c_str(), 0700), 0);  // the table cannot be opened
  install_nebbo();

  ::testing::internal::CaptureStderr();
  session().start(WinMain, ApplicationModule());
  const std::string said = ::testing::internal::GetCapturedStderr();

  EXPECT_FALSE(session().running());
  EXPECT_EQ(session().exit_code(), 1);
  EXPECT_EQ(said, "scenario_tests: cannot register the message \"NebboMessage\" in " + table +
                      ": Is a directory\n"
                      "riveroduzu: the main window could not be prepared\n");
  EXPECT_EQ(ini(), before);
  EXPECT_TRUE(session().top_levels().empty());
}

}  // namespace
}  // namespace shell_tests
