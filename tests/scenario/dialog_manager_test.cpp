// The dialog manager and message routing, driven as a person would through the headless display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/kernel_state.h"
#include "kernel/procedure_table.h"
#include "platform/win16.h"
#include "support/session.h"
#include "user/window_manager.h"

namespace {

using testing_support::Session;

// A window class that records what it is told, standing in for a control.
struct Recorder {
  // Static, so the entries outlive each test and the fixture has to clear them. They come from
  // whichever window of the class got the message, and only the focus lines say which control it
  // was.
  static inline std::vector<std::string> log;
};

// Answering WM_GETDLGCODE with DLGC_WANTCHARS asks for characters only. Tab and the arrow keys are
// not claimed, so the dialog manager still uses them to move the focus.
LRESULT CALLBACK probe_procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      Recorder::log.push_back("key " + std::to_string(wParam));
      return 0;
    case WM_CHAR:
      Recorder::log.push_back("char " + std::to_string(wParam));
      return 0;
    case WM_SETFOCUS:
      Recorder::log.push_back("focus " + std::to_string(GetDlgCtrlID(hwnd)));
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

void register_probe_class() {
  WNDCLASS wc;
  wc.lpfnWndProc = probe_procedure;
  wc.lpszClassName = "probe";
  RegisterClass(&wc);
}

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// WS_GROUP opens a group that runs up to the next item carrying it, so the groups are 10-11 and
// 12-13. Item 11 has no WS_TABSTOP, so Tab goes 10, 12, 13 and back to 10.
const win16::DialogItemTemplate kItems[] = {
    {"probe", 10, "first", 5, 5, 40, 12, kChild | WS_TABSTOP | WS_GROUP},
    {"probe", 11, "second", 5, 20, 40, 12, kChild},
    {"probe", 12, "third", 5, 35, 40, 12, kChild | WS_TABSTOP | WS_GROUP},
    {"probe", 13, "fourth", 5, 50, 40, 12, kChild | WS_TABSTOP},
};
// The number 200 is what run_dialog asks for, and the tests find the window by this caption, so
// change them together.
const win16::DialogTemplate kDialogs[] = {
    {200, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_SETFONT, 10, 10, 120, 70,
     "Probe dialog", "MS Sans Serif", 8, kItems},
};
const win16::ModuleDefinition kModule{"PROBE", "Probe module", kDialogs, {}, {}};

struct DialogRun {
  static inline std::vector<std::string> commands;
};

BOOL CALLBACK probe_dialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // TRUE leaves the initial focus to the dialog manager, which gives it to the first tab stop,
      // item 10.
      return TRUE;
    case WM_COMMAND:
      DialogRun::commands.push_back(std::to_string(wParam));
      // Only IDCANCEL (2) ends the dialog. The IDOK (1) that Enter produces is just recorded, so a
      // test can go on sending keys afterwards.
      if (wParam == IDCANCEL)
        EndDialog(hwnd, 7);
      return TRUE;
    default:
      return FALSE;
  }
}

class DialogManagerTest : public ::testing::Test {
 protected:
  // The class and the module must be registered before run_dialog, since the template names both
  // the class "probe" and a resource of this module.
  void SetUp() override {
    Recorder::log.clear();
    DialogRun::commands.clear();
    register_probe_class();
    instance = session.register_module(kModule);
  }
  // Comes back to the test while the dialog is still open. The rest of the lambda runs once
  // EndDialog lets DialogBox return, so `result` stays 0 until then, and the procedure instance is
  // freed only when the dialog no longer needs it.
  void run_dialog() {
    session.run([this] {
      FARPROC proc = MakeProcInstance(probe_dialog, instance);
      result = DialogBox(instance, MAKEINTRESOURCE(200), HWND(), proc);
      FreeProcInstance(proc);
    });
  }
  Session session;
  HINSTANCE instance;
  int result = 0;
};

TEST_F(DialogManagerTest, EnterAndEscapeBecomeCommandsAndEscapeEnds) {
  run_dialog();
  HWND dialog = session.find_window("Probe dialog");
  ASSERT_TRUE(dialog);
  EXPECT_EQ(GetDlgCtrlID(session.focus()), 10);
  session.key(VK_RETURN);
  EXPECT_EQ(DialogRun::commands, std::vector<std::string>{"1"});
  session.key(VK_ESCAPE);
  EXPECT_FALSE(session.running());
  EXPECT_EQ(result, 7);
  // Compared with a default-constructed count: closing the dialog must leave no objects behind.
  EXPECT_EQ(session.live_objects(), Session::LiveObjects{});
}

TEST_F(DialogManagerTest, TabVisitsTabStopsOnlyAndArrowsStayInTheGroup) {
  run_dialog();
  struct Step {
    unsigned vk;
    unsigned modifiers;
    int focus_after;
  } steps[] = {
      {VK_TAB, 0, 12},  {VK_TAB, 0, 13},
      {VK_TAB, 0, 10},  {VK_TAB, static_cast<unsigned>(platform::Modifier::shift), 13},
      {VK_DOWN, 0, 12},  // 12 and 13 are one group
      {VK_DOWN, 0, 13}, {VK_TAB, 0, 10},
      {VK_DOWN, 0, 11},  // 10 and 11 are one group; 11 is no tab stop but arrows reach it
      {VK_DOWN, 0, 10},
  };
  for (const Step& step : steps) {
    // Shift goes down as a key of its own around the Tab, besides being passed as its modifier,
    // and is released before the focus is checked.
    if (step.modifiers)
      session.key_down(VK_SHIFT, step.modifiers);
    session.key(step.vk, step.modifiers);
    if (step.modifiers)
      session.key_up(VK_SHIFT);
    EXPECT_EQ(GetDlgCtrlID(session.focus()), step.focus_after) << "after key " << step.vk;
  }
  session.key(VK_ESCAPE);
}

TEST_F(DialogManagerTest, TypedTextReachesTheFocusedControlAsCharacters) {
  run_dialog();
  // Opening the dialog has already logged a focus line for item 10.
  Recorder::log.clear();
  session.type("a;");
  // Keys are virtual key codes and characters are ASCII: "a" is key 65 but character 97, and ";"
  // is key 186 but character 59.
  EXPECT_EQ(Recorder::log, (std::vector<std::string>{"key 65", "char 97", "key 186", "char 59"}));
  session.key(VK_ESCAPE);
}

TEST_F(DialogManagerTest, SystemCloseAndAltF4EndTheDialogAsCancel) {
  run_dialog();
  HWND dialog = session.find_window("Probe dialog");
  PostMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  // The close command was only posted, so it takes effect when the queue is drained here.
  session.idle();
  EXPECT_FALSE(session.running());
  EXPECT_EQ(DialogRun::commands, std::vector<std::string>{"2"});

  DialogRun::commands.clear();
  run_dialog();
  session.key(VK_F4, static_cast<unsigned>(platform::Modifier::alt));
  EXPECT_FALSE(session.running());
  EXPECT_EQ(DialogRun::commands, std::vector<std::string>{"2"});
}

// A subclass sees keys first and passes everything on.
FARPROC previous_probe_procedure;
std::vector<std::string> subclass_log;
LRESULT CALLBACK subclass_procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR)
    subclass_log.push_back("saw char " + std::to_string(wParam));
  return CallWindowProc(previous_probe_procedure, hwnd, message, wParam, lParam);
}

TEST_F(DialogManagerTest, SubclassSeesMessagesFirstAndPassesThemOn) {
  run_dialog();
  HWND dialog = session.find_window("Probe dialog");
  HWND first = GetDlgItem(dialog, 10);
  FARPROC subclass = MakeProcInstance(subclass_procedure, instance);
  // The old procedure has to be stored before any message is dispatched, because
  // subclass_procedure forwards everything to it.
  previous_probe_procedure =
      FARPROC(SetWindowLong(first, GWL_WNDPROC, static_cast<LONG>(subclass)));
  ASSERT_TRUE(previous_probe_procedure);
  Recorder::log.clear();
  subclass_log.clear();
  session.type("x");
  EXPECT_EQ(subclass_log, std::vector<std::string>{"saw char 120"});
  EXPECT_EQ(Recorder::log, (std::vector<std::string>{"key 88", "char 120"}));
  // Puts the old procedure back before the subclass instance is freed, so the window never refers
  // to a freed one. The value returned also shows that the subclass was still in place.
  EXPECT_EQ(SetWindowLong(first, GWL_WNDPROC, static_cast<LONG>(previous_probe_procedure)),
            static_cast<LONG>(subclass));
  FreeProcInstance(subclass);
  session.key(VK_ESCAPE);
}

TEST(ProcedureInstances, ForeignAndStaleNumbersAreRefused) {
  Session session;
  HWND none;
  EXPECT_EQ(CallWindowProc(FARPROC(static_cast<std::uint32_t>(12345)), none, WM_NULL, 0, 0), 0);
  FARPROC p = MakeProcInstance(probe_dialog, HINSTANCE());
  FreeProcInstance(p);
  EXPECT_FALSE(platform::KernelState::current().procedures().contains(p));
  // Makes the next MakeProcInstance give a null procedure.
  platform::KernelState::current().procedures().fail_next(1);
  EXPECT_FALSE(MakeProcInstance(probe_dialog, HINSTANCE()));
}

TEST(ProcedureInstances, AChosenCallFailsAloneForATest) {
  Session session;
  // Counted from here, so the call with i == 2 fails and the two after it succeed again.
  platform::KernelState::current().procedures().fail_call(3);
  std::vector<bool> made;
  for (int i = 0; i < 5; ++i) {
    FARPROC p = MakeProcInstance(probe_dialog, HINSTANCE());
    made.push_back(static_cast<bool>(p));
    FreeProcInstance(p);
  }
  EXPECT_EQ(made, (std::vector<bool>{true, true, false, true, true}));
}

}  // namespace
