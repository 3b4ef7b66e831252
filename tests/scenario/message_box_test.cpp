// Message boxes as a person sees them: text and caption, the icon, the buttons that close them,
// where they stand, and their owners held off while they are open.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "gdi/gdi_state.h"
#include "gdi/painter.h"
#include "gdi/text.h"
#include "kernel/kernel_state.h"
#include "kernel/procedure_table.h"
#include "platform/win16.h"
#include "scenario/desktop_shot.h"
#include "support/installed_fonts.h"
#include "support/session.h"
#include "support/shown_text.h"
#include "user/services.h"
#include "user/user_state.h"
#include "user/window_manager.h"

namespace {

using testing_support::Session;

// DS_SETFONT goes with the font name and point size that each template below carries.
constexpr DWORD kCaptioned = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
const win16::DialogTemplate kDialogs[] = {
    {500, kCaptioned, 60, 50, 180, 90, "Box owner", "MS Sans Serif", 8, {}},
    {501, kCaptioned | DS_MODALFRAME, 20, 20, 120, 60, "Inner dialog", "MS Sans Serif", 8, {}},
};
// The module name, its title and the dialogs it owns; open_owner registers it, and the instance
// that comes back is what DialogBox uses to find templates 500 and 501.
const win16::ModuleDefinition kModule{"BOXES", "Message box tests", kDialogs, {}, {}};

// Tests post these messages instead of calling MessageBox or DialogBox themselves. The modal call
// then waits inside the dialog's own procedure, and the test gets control back with the box still
// open.
constexpr UINT kShowBox = WM_USER + 10;    // the dialog shows the box described in Request
constexpr UINT kOpenInner = WM_USER + 11;  // the dialog opens the inner dialog

// The dialog procedure has no pointer to the fixture, so requests and answers pass through these
// statics. Fill them in before posting kShowBox. The text is held here as a copy, but the caption
// is a bare pointer that must stay valid until the box has been made. open_owner empties only the
// results; the other fields keep their values from one request to the next.
struct Request {
  static inline std::string text = "Could not launch Nebbo";
  static inline const char* caption = "RiverOduzu";
  static inline UINT type = MB_ICONINFORMATION;
  static inline std::vector<int> results;
  static inline HINSTANCE instance;
};

// Serves both the owner and the inner dialog, so either can be told to show a box. TRUE means the
// message was dealt with, FALSE leaves it to the dialog manager. WM_COMMAND carries the bare
// control id in wParam, which is why it can be compared with IDCANCEL directly.
BOOL CALLBACK box_owner_dialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case kShowBox:  // wParam 1: a box without an owner
      // MessageBox returns only when the box closes, so results stays empty while a box is open
      // and grows in the order the boxes are closed.
      Request::results.push_back(MessageBox(wParam == 1 ? HWND() : hwnd, Request::text.c_str(),
                                            Request::caption, Request::type));
      return TRUE;
    case kOpenInner: {
      // The inner dialog is called through this instance for as long as it is open, so it may be
      // freed only after DialogBox has returned. The last-alive test counts instances that were
      // not freed.
      FARPROC p = MakeProcInstance(box_owner_dialog, Request::instance);
      DialogBox(Request::instance, MAKEINTRESOURCE(501), hwnd, p);
      FreeProcInstance(p);
      return TRUE;
    }
    case WM_COMMAND:
      if (wParam == IDCANCEL)
        EndDialog(hwnd, 0);
      return TRUE;
    default:
      return FALSE;
  }
}

// Screen coordinates, so the rectangles of different windows can be compared or subtracted.
RECT rect_of(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return r;
}

// Centres in whole pixels, as the dialog manager places a box.
int centre_x(const RECT& r) {
  // Whole-number division drops the half pixel: edges 10 and 15 give 12, not 12.5. The tests
  // therefore allow a difference of one pixel between centres.
  return (r.left + r.right) / 2;
}
int centre_y(const RECT& r) {
  return (r.top + r.bottom) / 2;
}

// SetUp opens the owner dialog, show_box makes it raise a box, and the test then works the box
// with keys and clicks. TearDown closes whatever a test left open, so a test that stops half way
// still ends its run.
class MessageBoxTest : public ::testing::Test {
 protected:
  void open_owner(platform::Look look = platform::Look::flat) {
    // The results are static and would otherwise still hold the answers of the test before.
    Request::results.clear();
    Request::instance = session.register_module(kModule);
    // The look is registered before the owner is created, so the owner is already made under it.
    if (look == platform::Look::three_d) {
      Ctl3dRegister(Request::instance);
      Ctl3dAutoSubclass(Request::instance);
    }
    // run comes back while DialogBox is still waiting, which is why the owner can be looked up
    // right after it. The lambda captures nothing and reaches the module through
    // Request::instance.
    session.run([] {
      FARPROC p = MakeProcInstance(box_owner_dialog, Request::instance);
      DialogBox(Request::instance, MAKEINTRESOURCE(500), HWND(), p);
      FreeProcInstance(p);
    });
    owner = session.find_window("Box owner");
    ASSERT_TRUE(owner);
  }
  void SetUp() override { open_owner(); }
  void TearDown() override {
    // Closes from the innermost window outwards, since an owner is disabled while something is
    // open over it. The deepest test has three levels: owner, inner dialog and box. The limit of
    // four keeps a window that ignores Cancel from looping for ever.
    for (int level = 0; level < 4 && session.running() && !session.top_levels().empty(); ++level) {
      HWND innermost = session.top_levels().back();
      PostMessage(innermost, WM_COMMAND, IDCANCEL, 0);
      session.idle();
    }
  }

  // The window in `over` must use box_owner_dialog, because that procedure answers kShowBox, and
  // it becomes the owner of the box. The box is then looked up by its caption; a null caption is
  // looked up as "Error", the title expected in that case.
  HWND show_box(HWND over, std::string text, const char* caption, UINT type) {
    Request::text = std::move(text);
    Request::caption = caption;
    Request::type = type;
    PostMessage(over, kShowBox, 0, 0);
    session.idle();
    return session.find_window(caption != nullptr ? caption : "Error");
  }

  Session session;
  HWND owner;
};

// Follows one box through its life: what it shows, where it stands, and the owner being disabled
// until the answer is given.
TEST_F(MessageBoxTest, ShowsTextCaptionIconAndOneOkButtonCentredOverItsDisabledOwner) {
  const HWND box = show_box(owner, "Could not launch Nebbo", "RiverOduzu", MB_ICONINFORMATION);
  ASSERT_TRUE(box);
  EXPECT_EQ(session.text(box), "RiverOduzu");
  EXPECT_EQ(session.text(session.find_child(box, "static")), "Could not launch Nebbo");
  const HWND ok = session.find_child(box, "button");
  EXPECT_EQ(session.text(ok), "OK");
  // Index 1 asks for a second button; finding none proves that OK is the only one.
  EXPECT_FALSE(session.find_child(box, "button", 1));
  EXPECT_FALSE(IsWindowEnabled(owner));

  const RECT o = rect_of(owner), b = rect_of(box);
  EXPECT_NEAR(centre_x(b), centre_x(o), 1);
  EXPECT_NEAR(centre_y(b), centre_y(o), 1);

  // The information sign: blue on a white disc, left of the text.
  const HWND text = session.find_child(box, "static");
  // Subtracting the box's left edge turns the text's screen position into a column of the box's
  // own pixels. With the box at 100 and the text at 150, columns 0 to 49 are searched, which is
  // the part left of the text.
  RECT text_rect = rect_of(text);
  int blue = 0;
  const platform::Surface& pixels = session.pixels(box);
  for (int y = 0; y < pixels.height(); ++y) {
    for (int x = 0; x < text_rect.left - b.left; ++x) {
      // The mask drops the top byte, so only red, green and blue are compared.
      if ((pixels.at(x, y) & 0xFFFFFF) == 0x0000FF)
        ++blue;
    }
  }
  // A threshold instead of an exact count lets the sign's shape change, while a few stray blue
  // pixels are not enough to pass.
  EXPECT_GT(blue, 20);

  session.key(VK_RETURN);
  EXPECT_FALSE(IsWindow(box));
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(Request::results, (std::vector<int>{IDOK}));
}

// One way of closing a box: the buttons it has, what the person does and the id MessageBox must
// return. The type holds only the buttons; the test adds the icon.
struct CloseCase {
  const char* name;
  UINT type;
  enum class Action { enter, escape, click_first, click_second } action;
  int result;
};
// GoogleTest finds this overload by argument type and prints the case's name in a failure in place
// of its raw bytes.
void PrintTo(const CloseCase& c, std::ostream* os) {
  *os << c.name;
}

class MessageBoxClosing : public MessageBoxTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(MessageBoxClosing, ReturnsWhatThePersonChose) {
  const CloseCase& c = GetParam();
  const HWND box = show_box(owner, "Close me", "Closing", c.type | MB_ICONINFORMATION);
  ASSERT_TRUE(box);
  switch (c.action) {
    case CloseCase::Action::enter:
      session.key(VK_RETURN);
      break;
    case CloseCase::Action::escape:
      session.key(VK_ESCAPE);
      break;
    case CloseCase::Action::click_first:
      // Buttons are counted from 0 in the order find_child meets them; for MB_OKCANCEL the cases
      // expect OK first and Cancel second.
      session.click_center(session.find_child(box, "button", 0));
      break;
    case CloseCase::Action::click_second:
      session.click_center(session.find_child(box, "button", 1));
      break;
  }
  EXPECT_FALSE(IsWindow(box));
  // The whole vector is compared, so a box that answered twice or not at all fails as well as one
  // with the wrong id.
  EXPECT_EQ(Request::results, (std::vector<int>{c.result}));
}

// Escape depends on the buttons: with OK alone it returns IDOK, with OK and Cancel it returns
// IDCANCEL. The lambda turns each name into the end of the test's name, so names must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageBoxClosing,
    ::testing::Values(
        CloseCase{"OkEnter", MB_OK, CloseCase::Action::enter, IDOK},
        CloseCase{"OkEscape", MB_OK, CloseCase::Action::escape, IDOK},
        CloseCase{"OkClick", MB_OK, CloseCase::Action::click_first, IDOK},
        CloseCase{"OkCancelEnter", MB_OKCANCEL, CloseCase::Action::enter, IDOK},
        CloseCase{"OkCancelEscape", MB_OKCANCEL, CloseCase::Action::escape, IDCANCEL},
        CloseCase{"OkCancelClickOk", MB_OKCANCEL, CloseCase::Action::click_first, IDOK},
        CloseCase{"OkCancelClickCancel", MB_OKCANCEL, CloseCase::Action::click_second, IDCANCEL}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageBoxTest, WithoutACaptionItIsAnError) {
  // show_box searches for "Error" when the caption is null, so finding the box already shows that
  // the default title was used.
  const HWND box = show_box(owner, "Something failed", nullptr, MB_OK);
  ASSERT_TRUE(box);
  EXPECT_EQ(session.text(box), "Error");
  session.key(VK_RETURN);
}

TEST_F(MessageBoxTest, WithoutAnOwnerItStandsInTheMiddleOfTheScreen) {
  Request::text = "Alone";
  Request::caption = "Lonely";
  // wParam 1 makes the procedure pass a null owner. show_box posts 0, so this test fills in the
  // request and posts by itself.
  PostMessage(owner, kShowBox, 1, 0);
  session.idle();
  const HWND box = session.find_window("Lonely");
  ASSERT_TRUE(box);
  const RECT b = rect_of(box);
  // Dividing by 2.0 keeps the half pixel of an odd screen size, while centre_x has dropped its
  // own; the tolerance of 1 covers both.
  EXPECT_NEAR(centre_x(b), GetSystemMetrics(SM_CXSCREEN) / 2.0, 1);
  EXPECT_NEAR(centre_y(b), GetSystemMetrics(SM_CYSCREEN) / 2.0, 1);
  session.key(VK_ESCAPE);
  EXPECT_EQ(Request::results, (std::vector<int>{IDOK}));
}

// Forty short words give plenty of blanks to wrap at, and the path after them has none, so it
// tests a word wider than the label.
TEST_F(MessageBoxTest, LongTextIsWrappedToABoxThatFitsTheScreen) {
  std::string text;
  for (int i = 0; i < 40; ++i)
    text += "word" + std::to_string(i) + " ";
  text += "/a/very/long/path/without/any/blank/in/it/that/is/longer/than/the/box/can/be/wide.exe";
  const HWND box = show_box(owner, text, "Long", MB_ICONINFORMATION);
  ASSERT_TRUE(box);
  const RECT b = rect_of(box);
  EXPECT_GE(b.left, 0);
  EXPECT_LE(b.right, GetSystemMetrics(SM_CXSCREEN));
  const HWND label = session.find_child(box, "static");
  const RECT l = rect_of(label);
  // The label may take at most five eighths of the screen's width: on a screen 640 wide that is
  // 400 pixels.
  EXPECT_LE(l.right - l.left, GetSystemMetrics(SM_CXSCREEN) * 5 / 8);
  // Every word is shown, in order; only the line breaks differ.
  std::string shown = session.text(label);
  // A wrap may fall between any two words, so line breaks become blanks before the search;
  // otherwise "word0 word1" would be missed when the break lies between them.
  for (char& c : shown) {
    if (c == '\n')
      c = ' ';
  }
  EXPECT_NE(shown.find("word0 word1"), std::string::npos);
  EXPECT_NE(shown.find("word39"), std::string::npos);
  const std::string lines = session.text(label);
  // More than one line break means at least three lines. This reads the label again because the
  // copy above has lost its breaks.
  EXPECT_GT(std::count(lines.begin(), lines.end(), '\n'), 1);
  // The text is wholly inside the box, above the button.
  const RECT ok = rect_of(session.find_child(box, "button"));
  EXPECT_LE(l.bottom, ok.top);
  EXPECT_LE(l.right, b.right);
  session.key(VK_RETURN);
}

// Three modal levels in a row: the owner waits for the inner dialog, which waits for the box.
// Closing one level must free only the level directly below it.
TEST_F(MessageBoxTest, InsideADialogInsideADialogEveryOwnerWaits) {
  PostMessage(owner, kOpenInner, 0, 0);
  session.idle();
  const HWND inner = session.find_window("Inner dialog");
  ASSERT_TRUE(inner);
  const HWND box = show_box(inner, "Three levels deep", "Deep", MB_ICONINFORMATION);
  ASSERT_TRUE(box);
  EXPECT_FALSE(IsWindowEnabled(owner));
  EXPECT_FALSE(IsWindowEnabled(inner));
  const RECT i = rect_of(inner), b = rect_of(box);
  EXPECT_NEAR(centre_x(b), centre_x(i), 1);

  session.click_center(session.find_child(box, "button"));
  EXPECT_FALSE(IsWindow(box));
  EXPECT_TRUE(IsWindowEnabled(inner));
  // The inner dialog is still open, so the outer owner must stay disabled although the box has
  // gone.
  EXPECT_FALSE(IsWindowEnabled(owner));
  EXPECT_EQ(Request::results, (std::vector<int>{IDOK}));
  // The dialog manager turns Escape into WM_COMMAND with IDCANCEL, which box_owner_dialog answers
  // with EndDialog.
  session.key(VK_ESCAPE);
  EXPECT_FALSE(IsWindow(inner));
  EXPECT_TRUE(IsWindowEnabled(owner));
}

// Uses two boxes with different buttons and icons, then ends the owner, so that the counts below
// are taken after the whole run has unwound.
TEST_F(MessageBoxTest, NothingOfTheRunIsLeftAlive) {
  show_box(owner, "One", "First", MB_ICONINFORMATION);
  session.key(VK_RETURN);
  show_box(owner, "Two", "Second", MB_OKCANCEL | MB_ICONEXCLAMATION);
  session.key(VK_ESCAPE);
  // Ending the owner lets DialogBox return inside the run, and only then is its procedure instance
  // freed. Counting before this would still find the owner's window and instance.
  PostMessage(owner, WM_COMMAND, IDCANCEL, 0);
  session.idle();
  EXPECT_FALSE(session.running());
  EXPECT_EQ(Request::results, (std::vector<int>{IDOK, IDCANCEL}));
  EXPECT_EQ(platform::UserState::current().windows().live_windows(), 0u);
  EXPECT_EQ(platform::KernelState::current().procedures().live_instances(), 0u);
  EXPECT_EQ(platform::gdi::GdiState::current().live_counts(), platform::gdi::LiveCounts{});
}

// The signs are drawn from the built-in face, each pixel a block: no font library starts for
// them. Each shows in its colour in the middle of its disc.
TEST_F(MessageBoxTest, EachIconShowsItsSignWithoutStartingAFontLibrary) {
  struct Case {
    UINT type;
    // The colour expected for the sign itself, not for the disc behind it.
    platform::Pixel sign;
  } cases[] = {
      {MB_ICONINFORMATION, 0x0000FF},
      {MB_ICONQUESTION, 0x0000FF},
      {MB_ICONEXCLAMATION, 0x000000},
      {MB_ICONHAND, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    const HWND box = show_box(owner, "Signs", "Signs", c.type);
    ASSERT_TRUE(box) << c.type;
    const HWND icon = session.find_child(box, "#msgboxicon");
    ASSERT_TRUE(icon) << c.type;
    RECT r;
    GetClientRect(icon, &r);
    int sign = 0;
    // Only the middle half in each direction is searched. For an icon 32 pixels square that is 8
    // to 23 both ways, 256 pixels, which keeps the rim out of the count.
    for (int y = r.bottom / 4; y < r.bottom * 3 / 4; ++y) {
      for (int x = r.right / 4; x < r.right * 3 / 4; ++x) {
        // The comparison gives 0 or 1, so the sum is the number of pixels in the sign's colour.
        sign += session.pixel(icon, x, y) == c.sign;
      }
    }
    EXPECT_GT(sign, 20) << c.type;
    // Each box must be gone before the next opens, because they share the caption by which
    // show_box finds them.
    session.key(VK_RETURN);
  }
  // Checked after all four icons, so one of them starting a font library is enough to fail.
  EXPECT_FALSE(platform::gdi::GdiState::current().fonts().libraries_started());
}

// A message and a caption in Arabic: the static and the caption show it as the dialog font lays
// it out, joined and right to left, in their own colours.
TEST_F(MessageBoxTest, AnArabicMessageAndCaptionShowJoinedInTheStaticAndTheCaption) {
  const std::string message = "\u0644\u0645 \u064a\u0628\u062f\u0623";  // لم يبدأ
  const std::string caption = "\u062a\u0646\u0628\u064a\u0647";         // تنبيه
  // What is installed differs between machines, so without a font holding these letters the test
  // is skipped, not failed.
  if (!testing_support::installed_fonts_hold(message + caption)) {
    GTEST_SKIP() << "no installed font holds Arabic";
  }
  const HWND box = show_box(owner, message, caption.c_str(), MB_ICONINFORMATION);
  ASSERT_TRUE(box);
  EXPECT_TRUE(testing_support::drawn_from_fonts(message + caption));
  const HWND text = session.find_child(box, "static");
  // The static must hold the message exactly as it was passed, in reading order; joining and
  // direction belong to the drawing, which the pixel checks below look at.
  ASSERT_EQ(session.text(text), message);
  const platform::Surface& pixels = session.pixels(box);
  EXPECT_TRUE(testing_support::shows_text(pixels, message, 0x000000, 0xFFFFFF));
  // The caption is bold, white on the active caption's blue.
  EXPECT_TRUE(testing_support::shows_text(pixels, caption, 0xFFFFFF, 0x000080, true));
  session.key(VK_RETURN);
}

// The bell is counted relative to its value before the call, so earlier beeps do not matter.
TEST_F(MessageBoxTest, MessageBeepRingsTheBell) {
  const int before = session.beeps();
  MessageBeep(MB_ICONINFORMATION);
  EXPECT_EQ(session.beeps(), before + 1);
}

class MessageBoxLooks : public MessageBoxTest,
                        public ::testing::WithParamInterface<platform::Look> {
 protected:
  // Left empty because the body opens the owner itself, in the look under test; the inherited
  // version would have opened a flat one first.
  void SetUp() override {}
};

TEST_P(MessageBoxLooks, DrawnInTheProgramsLook) {
  open_owner(GetParam());
  const HWND box = show_box(owner, "Could not launch Nebbo", "RiverOduzu", MB_ICONINFORMATION);
  ASSERT_TRUE(box);
  // A point just inside the top left corner, where the dialog's background is expected. The
  // painter for the same look supplies the colour, so the test holds no colour of its own.
  EXPECT_EQ(session.pixel(box, 2, 2),
            platform::gdi::painter(GetParam()).dialog_background() & 0xFFFFFF);
  const std::string look = GetParam() == platform::Look::flat ? "flat" : "3d";
  EXPECT_TRUE(
      testing_support::save_desktop_png(session, {owner, box}, "message-box-" + look + ".png"));
  session.key(VK_RETURN);
}

INSTANTIATE_TEST_SUITE_P(Looks, MessageBoxLooks,
                         ::testing::Values(platform::Look::flat, platform::Look::three_d),
                         [](const auto& info) {
                           return std::string(info.param == platform::Look::flat ? "Flat"
                                                                                 : "ThreeD");
                         });

// Takes one owner through the steps in turn: registering alone leaves boxes flat, adding
// auto-subclassing makes them grey, and unregistering makes them flat again.
TEST_F(MessageBoxTest, TheThreeDLookNeedsBothCallsAndEndsWithUnregister) {
  // Opens a new box for each reading, since the look is wanted as it stands at that moment, and
  // closes it so that the next "Look" is found without confusion.
  const auto background = [this] {
    const HWND box = show_box(owner, "Look", "Look", MB_OK);
    const platform::Pixel p = session.pixel(box, 2, 2);
    session.key(VK_RETURN);
    return p;
  };
  const platform::Pixel flat = platform::gdi::painter(platform::Look::flat).dialog_background();
  const platform::Pixel grey = platform::gdi::painter(platform::Look::three_d).dialog_background();
  EXPECT_TRUE(Ctl3dRegister(Request::instance));
  EXPECT_EQ(background(), flat & 0xFFFFFF);
  EXPECT_TRUE(Ctl3dAutoSubclass(Request::instance));
  EXPECT_EQ(background(), grey & 0xFFFFFF);
  EXPECT_TRUE(Ctl3dUnregister(Request::instance));
  EXPECT_EQ(background(), flat & 0xFFFFFF);
  // A null instance must be refused, not registered.
  EXPECT_FALSE(Ctl3dRegister(HINSTANCE()));
}

}  // namespace
