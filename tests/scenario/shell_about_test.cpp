// The About box: what it shows and the three ways it closes.
#include "scenario/shell_fixture.h"

namespace shell_tests {
namespace {

// Each test opens the box through the system menu and closes it again before it ends. What the box
// contains is read by walking its child windows.
class AboutBox : public ShellTest {
 protected:
  // The box has an empty caption, so it cannot be looked up by title; it is taken as the first
  // top-level window that is not the main one. The handle is null when no such window exists, so
  // callers assert on it.
  HWND open_about() {
    system_command(IDM_ABOUT);
    for (HWND top : session().top_levels()) {
      if (top != main_window())
        return top;
    }
    return HWND();
  }
};

TEST_F(AboutBox, ShowsNameVersionAndCredits) {
  start_shell();
  HWND about = open_about();
  ASSERT_TRUE(about);
  EXPECT_EQ(session().text(about), "") << "no caption";
  bool nameShown = false;
  bool creditsShown = false;
  for (HWND c = GetWindow(about, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    std::string text = session().text(c);
    // The name and version must be the whole text of one child, line break included, while the
    // credits may be part of a longer text. The |= keeps a hit while the later children are
    // visited.
    nameShown |= text == "RiverOduzu\nver. 1.3";
    creditsShown |= text.find(
                        "FreeType and fontconfig for its text; its windows are shown here "
                        "on headless.") != std::string::npos;
  }
  EXPECT_TRUE(nameShown);
  EXPECT_TRUE(creditsShown);
  session().key(VK_RETURN);
}

// A task bar or Alt+Tab shows the box by the name a screen reader reads, its first text; the main
// window keeps its caption.
TEST_F(AboutBox, TheDesktopKnowsItByItsFirstText) {
  start_shell();
  HWND about = open_about();
  ASSERT_TRUE(about);
  // The line break in the child's text appears as a blank in the desktop's title.
  EXPECT_EQ(session().display().find(about.value)->title, "RiverOduzu ver. 1.3");
  EXPECT_EQ(session().display().find(main_window().value)->title, "Nebbo Shell");
  session().key(VK_RETURN);
}

// Nothing in the box covers anything else but the frame around them all; the icon is whole.
TEST_F(AboutBox, ItsPartsDoNotOverlap) {
  start_shell();
  HWND about = open_about();
  ASSERT_TRUE(about);
  std::vector<std::pair<std::string, RECT>> parts;
  RECT frame{};
  for (HWND c = GetWindow(about, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    RECT r;
    GetWindowRect(c, &r);
    // The surrounding frame is told from the OK button by its empty text, as both have the class
    // "button".
    const bool is_frame = session().class_name(c) == "button" && session().text(c).empty();
    (is_frame ? frame : parts.emplace_back(session().text(c), r).second) = r;
  }
  // A fixed count keeps the loops below from passing on an empty or incomplete list.
  ASSERT_EQ(parts.size(), 4u);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const RECT& a = parts[i].second;
    EXPECT_TRUE(a.left >= frame.left && a.right <= frame.right && a.top >= frame.top &&
                a.bottom <= frame.bottom)
        << parts[i].first << " lies inside the frame";
    for (std::size_t j = i + 1; j < parts.size(); ++j) {
      const RECT& b = parts[j].second;
      // Right and bottom edges are exclusive, so parts that merely touch are apart: one ending at
      // x = 40 and one starting at x = 40 share no pixel.
      const bool apart =
          a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
      EXPECT_TRUE(apart) << "'" << parts[i].first << "' and '" << parts[j].first << "'";
    }
  }
  session().key(VK_RETURN);
}

TEST_F(AboutBox, EnterEscapeAndAClickOnOkCloseIt) {
  start_shell();
  ASSERT_TRUE(open_about());
  session().key(VK_RETURN);
  // The one window left is the main window.
  EXPECT_EQ(session().top_levels().size(), 1u) << "Enter";

  ASSERT_TRUE(open_about());
  session().key(VK_ESCAPE);
  EXPECT_EQ(session().top_levels().size(), 1u) << "Esc";

  HWND about = open_about();
  ASSERT_TRUE(about);
  session().click_center(GetDlgItem(about, IDOK));
  EXPECT_EQ(session().top_levels().size(), 1u) << "click on OK";
  EXPECT_TRUE(session().running());
}

TEST_F(AboutBox, ADragCannotMoveIt) {
  start_shell();
  HWND about = open_about();
  ASSERT_TRUE(about);
  RECT before;
  GetWindowRect(about, &before);
  // The press lands near the top edge, where a caption would be, and the pointer moves 60 to the
  // right and 56 down before the release.
  session().press_at(about, 60, 4);
  session().move_at(about, 120, 60);
  session().release_at(about, 120, 60);
  RECT after;
  GetWindowRect(about, &after);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  session().key(VK_ESCAPE);
}

TEST_F(AboutBox, TheMainWindowTakesNoInputMeanwhile) {
  install_nebbo();
  start_shell();
  ASSERT_TRUE(open_about());
  // The open box keeps its owner disabled, and closing it must enable the owner again.
  EXPECT_FALSE(IsWindowEnabled(main_window()));
  session().key(VK_ESCAPE);
  EXPECT_TRUE(IsWindowEnabled(main_window()));
}

}  // namespace
}  // namespace shell_tests
