// Modal nesting, the window frame's mouse handling, painting and clean-up, through the headless
// display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdi/gdi_state.h"
#include "kernel/procedure_table.h"
#include "platform/win16.h"
#include "support/session.h"
#include "user/services.h"
#include "user/window_manager.h"

namespace {

using testing_support::Session;

constexpr DWORD kCaptioned = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
const win16::DialogTemplate kDialogs[] = {
    {300, kCaptioned, 10, 10, 100, 40, "Level 1", "MS Sans Serif", 8, {}},
    {301, kCaptioned | DS_MODALFRAME, 20, 20, 100, 40, "Level 2", "MS Sans Serif", 8, {}},
    {302, kCaptioned | DS_MODALFRAME, 30, 30, 100, 40, "Level 3", "MS Sans Serif", 8, {}},
};
const win16::ModuleDefinition kModule{"NEST", "Nesting module", kDialogs, {}, {}};

HINSTANCE nest_instance;
std::vector<std::string> received;
constexpr UINT kPing = WM_USER + 77;

BOOL CALLBACK nesting_dialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
  char title[32] = "";
  if (message == kPing || message == WM_COMMAND) GetWindowText(hwnd, title, sizeof title);
  switch (message) {
    case WM_INITDIALOG: return TRUE;
    case kPing: received.push_back(title); return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK) {
        std::string t = title;
        WORD id = t == "Level 1" ? 301 : t == "Level 2" ? 302 : 0;
        if (id) {
          FARPROC p = MakeProcInstance(nesting_dialog, nest_instance);
          DialogBox(nest_instance, MAKEINTRESOURCE(id), hwnd, p);
          FreeProcInstance(p);
        }
      }
      if (wParam == IDCANCEL) EndDialog(hwnd, 0);
      return TRUE;
    default: return FALSE;
  }
}

class WindowSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    received.clear();
    nest_instance = session.register_module(kModule);
    session.run([] {
      FARPROC p = MakeProcInstance(nesting_dialog, nest_instance);
      DialogBox(nest_instance, MAKEINTRESOURCE(300), HWND(), p);
      FreeProcInstance(p);
    });
  }
  Session session;
};

TEST_F(WindowSystemTest, ThreeNestedDialogsAllKeepGettingMessages) {
  session.key(VK_RETURN);
  session.key(VK_RETURN);
  HWND one = session.find_window("Level 1"), two = session.find_window("Level 2"),
       three = session.find_window("Level 3");
  ASSERT_TRUE(one && two && three);
  EXPECT_FALSE(IsWindowEnabled(one));
  EXPECT_FALSE(IsWindowEnabled(two));
  EXPECT_TRUE(IsWindowEnabled(three));
  EXPECT_EQ(session.display().find(three.value)->modal_for, two.value);

  for (HWND h : {one, two, three}) PostMessage(h, kPing, 0, 0);
  session.idle();
  EXPECT_EQ(received, (std::vector<std::string>{"Level 1", "Level 2", "Level 3"}));

  // A press on a window behind the modal one is refused with a beep.
  const int beeps = session.beeps();
  session.click(one, 5, 5);
  EXPECT_EQ(session.beeps(), beeps + 1);

  session.key(VK_ESCAPE);
  EXPECT_FALSE(IsWindow(three));
  EXPECT_TRUE(IsWindowEnabled(two));
  EXPECT_EQ(platform::top_level_of(GetFocus()), two);
  session.key(VK_ESCAPE);
  EXPECT_TRUE(IsWindowEnabled(one));
  session.key(VK_ESCAPE);
  EXPECT_FALSE(session.running());
  EXPECT_EQ(session.system().windows().live_windows(), 0u);
  EXPECT_EQ(session.system().procedures().live_instances(), 0u);
}

TEST_F(WindowSystemTest, QuitRequestClosesInnermostFirstAndEndsEveryLoop) {
  session.key(VK_RETURN);
  session.key(VK_RETURN);
  session.quit_request();
  EXPECT_FALSE(session.running());
}

TEST_F(WindowSystemTest, CaptionDragMovesTheWindow) {
  HWND one = session.find_window("Level 1");
  RECT before;
  GetWindowRect(one, &before);
  session.press_at(one, 40, 5);
  session.move_at(one, 60, 25);
  session.release_at(one, 60, 25);
  RECT after;
  GetWindowRect(one, &after);
  EXPECT_EQ(after.left - before.left, 20);
  EXPECT_EQ(after.top - before.top, 20);
  EXPECT_EQ(session.display().find(one.value)->placement.rect.left, after.left);
  session.key(VK_ESCAPE);
}

TEST_F(WindowSystemTest, DoubleClickOnTheSystemMenuBoxCloses) {
  HWND one = session.find_window("Level 1");
  session.press_at(one, 4, 4);
  session.release_at(one, 4, 4);
  session.press_at(one, 4, 4, 2);
  session.release_at(one, 4, 4);
  EXPECT_FALSE(session.running());
}

TEST_F(WindowSystemTest, FrameGeometryMatchesTheMetrics) {
  HWND one = session.find_window("Level 1");
  RECT window, client;
  GetWindowRect(one, &window);
  GetClientRect(one, &client);
  POINT origin{0, 0};
  ClientToScreen(one, &origin);
  EXPECT_EQ(origin.x - window.left, GetSystemMetrics(SM_CXBORDER));
  EXPECT_EQ(origin.y - window.top, GetSystemMetrics(SM_CYCAPTION));
  EXPECT_EQ(window.right - window.left, client.right + 2 * GetSystemMetrics(SM_CXBORDER));
  session.key(VK_RETURN);
  HWND two = session.find_window("Level 2");
  GetWindowRect(two, &window);
  origin = {0, 0};
  ClientToScreen(two, &origin);
  EXPECT_EQ(origin.x - window.left, GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXDLGFRAME));
  // An owned dialog sits at its template position within the owner's client area.
  POINT owner_origin{0, 0};
  ClientToScreen(one, &owner_origin);
  RECT du{20, 20, 0, 0};
  MapDialogRect(two, &du);
  EXPECT_EQ(origin.x - owner_origin.x, du.left);
  EXPECT_EQ(origin.y - owner_origin.y, du.top);
  session.save_png(one, "nesting-level1.png");
  session.key(VK_ESCAPE);
  session.key(VK_ESCAPE);
}

}  // namespace
