// Messages from other processes reach a program's windows through its own loop, also while a
// modal dialog runs, and a flood of them stays bounded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win16.h"
#include "support/session.h"
#include "user/message_port.h"
#include "user/user_state.h"
#include "user/window_manager.h"

namespace {

using testing_support::Session;

const win16::DialogTemplate kDialogs[] = {
    {500,
     WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_SETFONT,
     0,
     0,
     100,
     40,
     "Listener",
     "MS Sans Serif",
     8,
     {}},
    {501,
     WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SETFONT,
     10,
     10,
     80,
     30,
     "Inner",
     "MS Sans Serif",
     8,
     {}},
};
const win16::ModuleDefinition kModule{"LISTENER", "", kDialogs, {}, {}};

HINSTANCE listener_instance;
UINT status_message;
std::vector<WPARAM> statuses;

BOOL CALLBACK listener_dialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG)
    return TRUE;
  // A broadcast reaches every top-level window; the outer dialog keeps the count.
  if (message == status_message && status_message != 0) {
    if (!GetParent(hwnd))
      statuses.push_back(wParam);
    return TRUE;
  }
  if (message == WM_COMMAND && wParam == IDOK) {
    FARPROC p = MakeProcInstance(listener_dialog, listener_instance);
    DialogBox(listener_instance, MAKEINTRESOURCE(501), hwnd, p);
    FreeProcInstance(p);
  }
  if (message == WM_COMMAND && wParam == IDCANCEL)
    EndDialog(hwnd, 0);
  return FALSE;
}

int run_report(const std::string& status) {
  std::string command = std::string(TEST_BIN_DIR) + "/nebbo-report " + status + " >/dev/null 2>&1";
  int rc = std::system(command.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

class OtherProcessesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    statuses.clear();
    listener_instance = session.register_module(kModule);
    status_message = RegisterWindowMessage("NebboMessage");
    ASSERT_NE(status_message, 0u);
    session.run([] {
      FARPROC p = MakeProcInstance(listener_dialog, listener_instance);
      DialogBox(listener_instance, MAKEINTRESOURCE(500), HWND(), p);
      FreeProcInstance(p);
    });
  }
  Session session;
};

TEST_F(OtherProcessesTest, ReportFromAnotherProcessArrivesAlsoDuringAModalDialog) {
  EXPECT_EQ(run_report("32"), 0);
  EXPECT_TRUE(session.wait_until([] { return statuses.size() == 1; }));
  session.key(VK_RETURN);  // opens the inner dialog
  ASSERT_TRUE(session.find_window("Inner"));
  EXPECT_EQ(run_report("65535"), 0);
  EXPECT_TRUE(session.wait_until([] { return statuses.size() == 2; }));
  EXPECT_EQ(statuses, (std::vector<WPARAM>{32, 65535}));
  session.key(VK_ESCAPE);
  session.key(VK_ESCAPE);
  EXPECT_FALSE(session.running());
}

TEST_F(OtherProcessesTest, AFloodIsBoundedAndTheProgramCarriesOn) {
  // Another process floods us faster than we read; what arrives is bounded by the port and the
  // queue, nothing blocks the sender, and later messages still arrive.
  platform::RemoteMessage m{platform::kEveryTopLevelWindow, status_message, 7, 0};
  int delivered = 0;
  for (int i = 0; i < 100000; ++i)
    delivered += platform::post_to_process(::getpid(), m);
  session.wait_until([] { return false; }, 200);
  EXPECT_LE(statuses.size(), static_cast<std::size_t>(delivered));
  EXPECT_LE(platform::UserState::current().windows().queued(), 4096u);
  statuses.clear();
  EXPECT_EQ(run_report("8"), 0);
  EXPECT_TRUE(session.wait_until([] { return !statuses.empty() && statuses.back() == 8; }));
  session.key(VK_ESCAPE);
}

}  // namespace

namespace {

TEST_F(OtherProcessesTest, OnlyRegisteredMessagesAreTakenFromOtherProcesses) {
  // WM_SETTEXT's lParam is a pointer: from another process it must never be acted on.
  platform::RemoteMessage settext{platform::kEveryTopLevelWindow, WM_SETTEXT, 0, 0x1234};
  platform::RemoteMessage report{platform::kEveryTopLevelWindow, status_message, 16, 0};
  EXPECT_EQ(platform::post_to_process(::getpid(), settext), 1);
  EXPECT_EQ(platform::post_to_process(::getpid(), report), 1);
  EXPECT_TRUE(session.wait_until([] { return !statuses.empty(); }));
  EXPECT_EQ(statuses, std::vector<WPARAM>{16});
  EXPECT_EQ(session.text(session.find_window("Listener")), "Listener");
  session.key(VK_ESCAPE);
}

}  // namespace
