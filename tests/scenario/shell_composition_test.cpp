// What an input method composes, where the desktop leaves its drawing to the program (Wayland's
// text input): the display reports the composition, and the window system shows it in a box of its
// own just below the caret of the command box, over nothing else; the committed text then takes
// its place in the box and Enter starts it. The caret the display hears of follows the focus.
#include "platform/win16.h"
#include "scenario/shell_fixture.h"
#include "user/composition_window.h"

namespace shell_tests {
namespace {

using platform::InputEvent;
using platform::Rect;

class Composition : public ShellTest {
 protected:
  void compose(const std::string& text, int cursor) {
    InputEvent e{InputEvent::Kind::composition};
    e.window = main_window().value;
    e.composition = text;
    e.composition_cursor = cursor;
    session().display().queue(e);
    session().idle();
  }

  std::optional<Rect> caret() { return session().display().caret(main_window().value); }

  // The box's outer rectangle on the screen.
  Rect box_rect() const { return screen_rect(platform::composition_window()); }

  static Rect screen_rect(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return Rect{r.left, r.top, r.right, r.bottom};
  }
};

TEST_F(Composition, TheComposedTextShowsBelowTheCaretUntilItIsCommitted) {
  install_nebbo();
  start_shell();
  session().type("ab");
  const std::optional<Rect> at = caret();
  ASSERT_TRUE(at) << "the command box's caret was not reported";
  compose("한", 3);
  const HWND box = platform::composition_window();
  ASSERT_TRUE(box) << "no composition box";
  EXPECT_TRUE(IsWindowVisible(box));
  EXPECT_EQ(platform::composition_text(), "한");
  // Its text starts where the caret stands, its top just below the caret.
  const Rect main = screen_rect(main_window());
  const Rect r = box_rect();
  EXPECT_EQ(r.top, main.top + at->bottom + 1);
  EXPECT_LE(r.left, main.left + at->left);
  EXPECT_GE(r.left, main.left + at->left - 4);
  // White inside a black frame, the text and its underline black: the look of X11's input methods.
  const int w = r.width(), h = r.height();
  auto colour = [&](int x, int y) { return session().pixel(box, x, y) & 0xFFFFFFu; };
  EXPECT_EQ(colour(0, 0), 0x000000u);
  EXPECT_EQ(colour(w - 1, h - 1), 0x000000u);
  EXPECT_EQ(colour(1, 1), 0xFFFFFFu);
  int ink = 0;
  for (int y = 2; y < h - 2; ++y) {
    for (int x = 2; x < w - 2; ++x) {
      ink += colour(x, y) != 0xFFFFFFu;
    }
  }
  EXPECT_GT(ink, 10) << "the composed syllable is not drawn";
  // The composition is the input method's until committed: the box holds what was typed, the
  // focus and the active window stay the shell's.
  EXPECT_EQ(box_text(), "ab");
  EXPECT_EQ(GetFocus(), command_edit());
  EXPECT_EQ(GetActiveWindow(), main_window());

  // A longer composition widens the box in place.
  compose("한구", 6);
  EXPECT_GT(box_rect().width(), w);

  // Committed: the text reaches the box, the composition ends, the box goes; Enter starts it.
  session().type("한국");
  compose("", -1);
  EXPECT_FALSE(platform::composition_window());
  EXPECT_EQ(box_text(), "ab한국");
  session().key(VK_RETURN);
  EXPECT_EQ(wait_for_launches(1), (std::vector<Launch>{{1, "ab한국"}}));
}

TEST_F(Composition, TheCaretIsClearedWhenTheFocusLeavesTheBoxAndTheCompositionGoesWithIt) {
  start_shell();
  ASSERT_TRUE(caret());
  compose("ㅎ", 3);
  ASSERT_TRUE(platform::composition_window());
  // The setup dialog takes the focus: no edit of the main window has the caret, so no input
  // method composes there any more.
  system_command(IDM_SETUP);
  const HWND setup = session().find_window("Setup Nebbo");
  ASSERT_TRUE(setup);
  EXPECT_FALSE(caret());
  EXPECT_FALSE(platform::composition_window());
  // Closed, it gives the focus back to the box, and the caret is there again.
  session().key(VK_ESCAPE);
  EXPECT_EQ(GetFocus(), command_edit());
  EXPECT_TRUE(caret());
}

}  // namespace
}  // namespace shell_tests
