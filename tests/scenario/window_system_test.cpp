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

// DS_SETFONT is what makes the point size and face name at the end of each template count.
constexpr DWORD kCaptioned = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
// The titles are more than captions: nesting_dialog picks the next dialog by them and the tests
// look windows up by them. Level 1 leaves out DS_MODALFRAME so that the geometry test has both a
// thin border and a dialog frame to measure.
const win16::DialogTemplate kDialogs[] = {
    {300, kCaptioned, 10, 10, 100, 40, "Level 1", "MS Sans Serif", 8, {}},
    {301, kCaptioned | DS_MODALFRAME, 20, 20, 100, 40, "Level 2", "MS Sans Serif", 8, {}},
    {302, kCaptioned | DS_MODALFRAME, 30, 30, 100, 40, "Level 3", "MS Sans Serif", 8, {}},
};
const win16::ModuleDefinition kModule{"NEST", "Nesting module", kDialogs, {}, {}};

HINSTANCE nest_instance;
// Appended to on the program thread and read by the test without a lock. That works because the
// session lets just one of the two run at a time.
std::vector<std::string> received;
constexpr UINT kPing = WM_USER + 77;

// One procedure serves all three levels. IDOK opens the next level from inside its own WM_COMMAND,
// so that call does not return until the inner dialog has ended, and three levels mean three modal
// loops on one stack.
BOOL CALLBACK nesting_dialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
  char title[32] = "";
  if (message == kPing || message == WM_COMMAND)
    GetWindowText(hwnd, title, sizeof title);
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case kPing:
      received.push_back(title);
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK) {
        std::string t = title;
        // "Level 1" gives 301 and "Level 2" gives 302. "Level 3" gives 0, so IDOK there opens
        // nothing and the nesting stops.
        WORD id = t == "Level 1" ? 301 : t == "Level 2" ? 302 : 0;
        if (id) {
          FARPROC p = MakeProcInstance(nesting_dialog, nest_instance);
          DialogBox(nest_instance, MAKEINTRESOURCE(id), hwnd, p);
          // Freed only after DialogBox returns, because the inner dialog is called through this
          // instance for its whole life. The count of live procedure instances would otherwise
          // stay above zero.
          FreeProcInstance(p);
        }
      }
      if (wParam == IDCANCEL)
        EndDialog(hwnd, 0);
      return TRUE;
    default:
      return FALSE;
  }
}

class WindowSystemTest : public ::testing::Test {
 protected:
  // run() returns once Level 1 is up and idle, so each test starts with that dialog waiting for
  // input. The program ends when this outermost DialogBox returns. The list is cleared because it
  // is a global that outlives the fixture.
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
  // Each key() ends with idle(), so Level 2 is already open when this second Enter arrives and
  // opens Level 3.
  session.key(VK_RETURN);
  HWND one = session.find_window("Level 1"), two = session.find_window("Level 2"),
       three = session.find_window("Level 3");
  ASSERT_TRUE(one && two && three);
  EXPECT_FALSE(IsWindowEnabled(one));
  EXPECT_FALSE(IsWindowEnabled(two));
  EXPECT_TRUE(IsWindowEnabled(three));
  // The display must link Level 3 to its direct owner, not to the outermost dialog.
  EXPECT_EQ(session.display().find(three.value)->modal_for, two.value);

  // Being disabled stops input, not posted messages: the innermost loop has to dispatch for the
  // two outer dialogs too, in the order of posting.
  for (HWND h : {one, two, three})
    PostMessage(h, kPing, 0, 0);
  session.idle();
  EXPECT_EQ(received, (std::vector<std::string>{"Level 1", "Level 2", "Level 3"}));

  // A press on a window behind the modal one is refused with a beep.
  const int beeps = session.beeps();
  session.click(one, 5, 5);
  EXPECT_EQ(session.beeps(), beeps + 1);

  session.key(VK_ESCAPE);
  EXPECT_FALSE(IsWindow(three));
  EXPECT_TRUE(IsWindowEnabled(two));
  // Comparing the top-level window lets the check hold whether the focus is on the dialog itself
  // or on a child of it.
  EXPECT_EQ(platform::top_level_of(GetFocus()), two);
  session.key(VK_ESCAPE);
  EXPECT_TRUE(IsWindowEnabled(one));
  session.key(VK_ESCAPE);
  EXPECT_FALSE(session.running());
  // A default LiveObjects is all zeros, so this fails if a window, procedure instance or GDI
  // object is left over.
  EXPECT_EQ(session.live_objects(), Session::LiveObjects{});
}

TEST_F(WindowSystemTest, QuitRequestClosesInnermostFirstAndEndsEveryLoop) {
  session.key(VK_RETURN);
  session.key(VK_RETURN);
  // Three dialogs are open, so this one request must unwind three DialogBox calls before the code
  // started in SetUp returns and running() turns false.
  session.quit_request();
  EXPECT_FALSE(session.running());
}

TEST_F(WindowSystemTest, CaptionDragMovesTheWindow) {
  HWND one = session.find_window("Level 1");
  RECT before;
  GetWindowRect(one, &before);
  // These are window coordinates, so y = 5 falls in the caption. The drag runs from (40, 5) to
  // (60, 25), hence the 20 pixels expected on both axes.
  session.press_at(one, 40, 5);
  session.move_at(one, 60, 25);
  session.release_at(one, 60, 25);
  RECT after;
  GetWindowRect(one, &after);
  EXPECT_EQ(after.left - before.left, 20);
  EXPECT_EQ(after.top - before.top, 20);
  // The display keeps its own copy of the placement, which must follow the window manager's
  // rectangle.
  EXPECT_EQ(session.display().find(one.value)->placement.rect.left, after.left);
  // The dialog is closed here because the session's destructor reports a failure when the program
  // is still running.
  session.key(VK_ESCAPE);
}

TEST_F(WindowSystemTest, DoubleClickOnTheSystemMenuBoxCloses) {
  HWND one = session.find_window("Level 1");
  session.press_at(one, 4, 4);
  session.release_at(one, 4, 4);
  // The last argument is the click count: 2 marks this press as the second of a double click.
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
  // The caption metric alone is the whole distance from the outer top to the client area; no
  // border is added to it.
  EXPECT_EQ(origin.y - window.top, GetSystemMetrics(SM_CYCAPTION));
  // The client rectangle starts at 0, so its right edge is its width, and one border on either
  // side makes up the rest.
  EXPECT_EQ(window.right - window.left, client.right + 2 * GetSystemMetrics(SM_CXBORDER));
  // AdjustWindowRect gives back the outer rectangle around the client area on the screen.
  RECT adjusted{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
  AdjustWindowRect(&adjusted, static_cast<DWORD>(GetWindowLong(one, GWL_STYLE)), FALSE);
  // Vectors are compared so that a failure prints all four numbers of both rectangles.
  EXPECT_EQ(std::vector<int>({adjusted.left, adjusted.top, adjusted.right, adjusted.bottom}),
            std::vector<int>({window.left, window.top, window.right, window.bottom}));
  session.key(VK_RETURN);
  HWND two = session.find_window("Level 2");
  GetWindowRect(two, &window);
  origin = {0, 0};
  ClientToScreen(two, &origin);
  // DS_MODALFRAME puts the dialog frame inside the border, so the two widths add up.
  EXPECT_EQ(origin.x - window.left,
            GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXDLGFRAME));
  // An owned dialog sits at its template position within the owner's client area.
  POINT owner_origin{0, 0};
  ClientToScreen(one, &owner_origin);
  // The template's 20, 20 are dialog units, which depend on the dialog's font, so they are turned
  // into pixels before comparing. It is the client corner of Level 2, not its outer frame, that is
  // measured.
  RECT du{20, 20, 0, 0};
  MapDialogRect(two, &du);
  EXPECT_EQ(origin.x - owner_origin.x, du.left);
  EXPECT_EQ(origin.y - owner_origin.y, du.top);
  session.save_png(one, "nesting-level1.png");
  session.key(VK_ESCAPE);
  session.key(VK_ESCAPE);
}

}  // namespace

namespace {

// A control that paints a 4 x 3 bitmap at (2, 1) of its client area, made afresh at every paint.
int paints = 0;
LRESULT CALLBACK picture_procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT)
    return DefWindowProc(hwnd, message, wParam, lParam);
  ++paints;
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  // Larger than the bitmap on purpose, so that the pixels next to it are known to be white.
  RECT all{0, 0, 20, 10};
  FillRect(hdc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
  HDC memory = CreateCompatibleDC(HDC());
  // Made to match hdc, not the memory context: a new memory context holds a monochrome bitmap, and
  // a bitmap matching that would lose the colours.
  HBITMAP bitmap = CreateCompatibleBitmap(hdc, 4, 3);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // Each pixel gets a colour of its own, such as RGB(30, 40, 200) at (3, 2), so a shifted or
  // mirrored copy shows up.
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x)
      SetPixel(memory, x, y, RGB(10 * x, 20 * y, 200));
  }
  BitBlt(hdc, 2, 1, 4, 3, memory, 0, 0, SRCCOPY);
  // The order matters: a bitmap cannot be deleted while it is selected into a device context, so
  // the old one goes back first.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
  EndPaint(hwnd, &ps);
  return 0;
}

const win16::DialogItemTemplate kPictureItems[] = {
    {"picture", 50, "", 4, 4, 40, 20, WS_CHILD | WS_VISIBLE},
};
const win16::DialogTemplate kPictureDialogs[] = {
    {400, WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_SETFONT, 0, 0, 80, 40, "Picture", "MS Sans Serif",
     8, kPictureItems},
};
const win16::ModuleDefinition kPictureModule{"PICTURE", "", kPictureDialogs, {}, {}};

// Returns TRUE for WM_INITDIALOG alone, even after it has acted on IDCANCEL.
BOOL CALLBACK plain_dialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && wParam == IDCANCEL)
    EndDialog(hwnd, 0);
  return message == WM_INITDIALOG;
}

TEST(Painting, BitmapLandsWhereBlittedAndEveryPaintReleasesWhatItMade) {
  Session session;
  WNDCLASS wc;
  wc.lpfnWndProc = picture_procedure;
  wc.lpszClassName = "picture";
  // Registered before the program starts, since the dialog's template names this class for its
  // child.
  RegisterClass(&wc);
  HINSTANCE instance = session.register_module(kPictureModule);
  session.run([instance] {
    FARPROC p = MakeProcInstance(plain_dialog, instance);
    DialogBox(instance, MAKEINTRESOURCE(400), HWND(), p);
    FreeProcInstance(p);
  });
  HWND dialog = session.find_window("Picture");
  HWND picture = GetDlgItem(dialog, 50);
  ASSERT_TRUE(picture);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      // The display's pixels hold red in the high byte, the reverse of a COLORREF. At (3, 2) the
      // value is 30 << 16 | 40 << 8 | 200, or 0x1E28C8.
      EXPECT_EQ(session.pixel(picture, 2 + x, 1 + y), (10u * x) << 16 | (20u * y) << 8 | 200u)
          << x << "," << y;
    }
  }
  // The bitmap covers columns 2 to 5, so columns 1 and 6 are its direct neighbours and must still
  // show the white fill.
  EXPECT_EQ(session.pixel(picture, 1, 1), 0xFFFFFFu);
  EXPECT_EQ(session.pixel(picture, 6, 1), 0xFFFFFFu);

  const int before = paints;
  // The idle() after each invalidation forces a paint of its own; without it the invalidations
  // would merge into fewer paints. One object leaked per paint would show as 1000.
  for (int i = 0; i < 1000; ++i) {
    InvalidateRect(picture, nullptr, TRUE);
    session.idle();
  }
  EXPECT_EQ(paints - before, 1000);
  auto live = session.live_objects();
  // The dialog is still open here, so just the kinds of object that a paint makes are checked. The
  // full comparison has to wait until it has closed.
  EXPECT_EQ(live.device_contexts, 0);
  EXPECT_EQ(live.bitmaps, 0);
  session.key(VK_ESCAPE);
  EXPECT_EQ(session.live_objects(), Session::LiveObjects{});
}

}  // namespace
