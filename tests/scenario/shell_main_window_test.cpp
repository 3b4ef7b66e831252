// The main window as a person meets it: its system menu, its look, and the ways it ends.
#include "scenario/shell_fixture.h"
#include "user/services.h"
#include "user/window_manager.h"

namespace shell_tests {
namespace {

// Drives the main window with keys, posted messages and display events, and judges it by its menu,
// its focus, the pixels that reach the display and whether the session still runs. Settings are
// written before the shell starts. A dialog opened on the way is closed again before the next
// step, so that the main window can take input. Looks builds on this class to repeat one test for
// several settings.
class MainWindow : public ShellTest {};

TEST_F(MainWindow, TheSystemMenuEndsWithTheShellsFourCommands) {
  start_shell();
  HMENU menu = GetSystemMenu(main_window(), FALSE);
  int count = GetMenuItemCount(menu);
  // Stops here on a shorter menu, since count - 5 would be a negative position.
  ASSERT_GE(count, 5);
  EXPECT_EQ(GetMenuItemID(menu, count - 5), 0u) << "a separator first";
  const std::vector<std::pair<UINT, std::string>> expected = {{IDM_BROWSE, "Browse..."},
                                                              {IDM_SETUP, "Setup Nebbo..."},
                                                              {IDM_ABOUT, "About RiverOduzu..."},
                                                              {IDM_EMPTY_LIST, "Empty list"}};
  // Positions are counted from the end, so the system's own items in front do not matter. With 8
  // items the separator is at 3 and the commands are at 4 to 7.
  for (int i = 0; i < 4; ++i) {
    char text[64] = {};
    GetMenuString(menu, static_cast<UINT>(count - 4 + i), text, sizeof text, MF_BYPOSITION);
    EXPECT_EQ(GetMenuItemID(menu, count - 4 + i), expected[i].first);
    EXPECT_EQ(std::string(text), expected[i].second);
  }
}

TEST_F(MainWindow, TheShellsCommandsAreReachedThroughTheSystemMenu) {
  // One stored command, so that emptying the list has something to remove.
  write_ini("[MRUCommands]\nCmd0=a.exe\n");
  start_shell();
  const unsigned alt = static_cast<unsigned>(platform::Modifier::alt);
  session().key(VK_SPACE, alt);
  // End selects "Empty list"; two steps up pass "About RiverOduzu..." and stop on "Setup
  // Nebbo...".
  session().key(VK_END);
  session().key(VK_UP);
  session().key(VK_UP);
  session().key(VK_RETURN);
  EXPECT_TRUE(session().find_window("Setup Nebbo")) << "the third item from the end";
  session().key(VK_ESCAPE);

  session().key(VK_SPACE, alt);
  session().key(VK_END);
  session().key(VK_RETURN);
  EXPECT_TRUE(items().empty()) << "the last item empties the list";
  EXPECT_TRUE(session().running());
}

TEST_F(MainWindow, ShiftF10AndTheMenuKeyOpenTheSystemMenuFromTheBox) {
  start_shell();
  const unsigned shift = static_cast<unsigned>(platform::Modifier::shift);
  const unsigned alt = static_cast<unsigned>(platform::Modifier::alt);
  const struct {
    const char* name;
    unsigned held;  // VK_SHIFT, VK_MENU or 0, with `modifiers`
    unsigned modifiers;
    unsigned key;
    bool opens;
  } cases[] = {
      {"Alt+Space", VK_MENU, alt, VK_SPACE, true},
      {"Shift+F10", VK_SHIFT, shift, VK_F10, true},
      {"Menu", 0, 0, VK_APPS, true},
      {"F10 alone", 0, 0, VK_F10, false},
      {"Shift+F9", VK_SHIFT, shift, VK_F1 + 8, false},
  };
  for (const auto& c : cases) {
    // Each case starts with the focus in an empty command box; the steps below restore that before
    // the next one.
    ASSERT_EQ(session().focus(), command_edit()) << c.name;
    if (c.held)
      session().key_down(c.held, c.modifiers);
    session().key(c.key, c.modifiers);
    // The modifier goes up before the menu is used, so its release must not close the menu that
    // the key has just opened.
    if (c.held)
      session().key_up(c.held);
    if (!c.opens) {
      EXPECT_FALSE(session().find_window("Setup Nebbo")) << c.name;
      // An open menu would take this letter, and it would be missing from the box.
      session().type("x");
      EXPECT_EQ(box_text(), "x") << c.name << " opened a menu that took the next key";
      // Empties the box again, or the next such case would read "xx".
      session().key(VK_BACK);
      continue;
    }
    // Move, Close, the separator, Browse..., then Setup Nebbo...
    session().key(VK_DOWN);
    // Three steps down are enough: the menu opens with Move already selected, and the separator is
    // skipped.
    session().key(VK_DOWN);
    session().key(VK_DOWN);
    session().key(VK_RETURN);
    EXPECT_TRUE(session().find_window("Setup Nebbo")) << c.name << " opened no system menu";
    session().key(VK_ESCAPE);
    EXPECT_FALSE(session().find_window("Setup Nebbo"));
  }
}

TEST_F(MainWindow, ComingBackToTheShellSelectsTheBoxsTextSoTypingReplacesIt) {
  install_nebbo();
  start_shell();
  enter_command("first");
  ASSERT_EQ(wait_for_launches(1), (std::vector<Launch>{{1, "first"}}));
  platform::InputEvent away{platform::InputEvent::Kind::focus_lost};
  away.window = main_window().value;
  // Queued as display input, so the loss of focus takes the same way as one from the desktop; idle
  // then lets it be handled.
  session().display().queue(away);
  session().idle();
  // Without this the check after the return would also pass if the focus had never left.
  EXPECT_NE(session().focus(), command_edit()) << "another program has the keyboard";
  platform::InputEvent back{platform::InputEvent::Kind::focus_gained};
  back.window = main_window().value;
  session().display().queue(back);
  session().idle();
  ASSERT_EQ(session().focus(), command_edit()) << "the focus comes back to the box";
  // Were the old text not selected, the second launch would carry both words, such as
  // "firstsecond".
  session().type("second");
  session().key(VK_RETURN);
  EXPECT_EQ(wait_for_launches(2), (std::vector<Launch>{{1, "first"}, {1, "second"}}));
}

TEST_F(MainWindow, TheWindowHasTheShellsIconAndCaption) {
  start_shell();
  EXPECT_EQ(session().text(main_window()), "Nebbo Shell");
  const platform::HeadlessWindow* shown = session().display().find(main_window().value);
  ASSERT_NE(shown, nullptr);
  EXPECT_GT(shown->icon.width(), 0) << "the class icon reaches the desktop";
}

TEST_F(MainWindow, TheFocusStartsInTheCommandBox) {
  start_shell();
  EXPECT_EQ(session().focus(), command_edit());
}

TEST_F(MainWindow, CloseFromTheSystemMenuEndsTheShell) {
  start_shell();
  system_command(SC_CLOSE);
  EXPECT_FALSE(session().running());
  EXPECT_EQ(session().exit_code(), 0);
}

TEST_F(MainWindow, AltF4EndsTheShell) {
  start_shell();
  session().key(VK_F4, static_cast<unsigned>(platform::Modifier::alt));
  EXPECT_FALSE(session().running());
}

TEST_F(MainWindow, AWmCloseAloneDoesNotEndTheShell) {
  start_shell();
  PostMessage(main_window(), WM_CLOSE, 0, 0);
  // The posted message has to be handled first; otherwise the shell would still be running only
  // because the message was waiting.
  session().idle();
  EXPECT_TRUE(session().running());
}

// Windows programs commonly mask a system command with 0xFFF0 before comparing it. With such a
// mask SC_CLOSE | 0x3 would equal SC_CLOSE and end the shell, so this test fails if one is added.
TEST_F(MainWindow, SystemCommandsAreComparedWhole) {
  start_shell();
  system_command(SC_CLOSE | 0x3);  // a close with its low bits set is not the shell's close
  EXPECT_TRUE(session().running());
  system_command(IDM_SETUP | 0x10);
  EXPECT_FALSE(session().find_window("Setup Nebbo"));
}

// The caption's colour where no text is: right of the title, inside the frame.
platform::Pixel caption_colour(const platform::Surface& frame) {
  // The mask drops the byte above the colour, so the result compares directly with a value such as
  // 0x000080.
  return frame.at(frame.width() - 6, 6) & 0xFFFFFF;
}

// What a person sees first is what stays: each window first shows its focused frame (active
// caption, caret in the field that has the focus), never an inactive one repainted a turn later.
TEST_F(MainWindow, EachWindowFirstShowsItsFocusedFrame) {
  // With the program not to be found, the launch at the end fails and brings up the message box.
  remove_nebbo_from_path();
  start_shell();
  // An ASSERT in here leaves only the lambda; the test itself goes on with the next window.
  auto first_frame_is_the_focused_one = [this](HWND top, bool captioned, const char* what) {
    const platform::HeadlessWindow* shown = session().display().find(top.value);
    ASSERT_NE(shown, nullptr) << what;
    EXPECT_EQ(GetActiveWindow(), top) << what;
    // Compares the first frame shown with the present one; any repaint that changed a pixel in
    // between makes them differ.
    EXPECT_TRUE(shown->first_shown == shown->pixels) << what << ": shown first in another look";
    if (captioned) {
      EXPECT_EQ(caption_colour(shown->first_shown), 0x000080u) << what << ": an inactive caption";
    }
  };
  first_frame_is_the_focused_one(main_window(), true, "the main window");

  system_command(IDM_SETUP);
  HWND setup = session().find_window("Setup Nebbo");
  ASSERT_TRUE(setup);
  first_frame_is_the_focused_one(setup, true, "the setup dialog");
  session().key(VK_ESCAPE);

  system_command(IDM_ABOUT);
  HWND about = HWND();
  // The About box has no caption to search for, so it is found as the top-level window that is not
  // the main one.
  for (HWND top : session().top_levels()) {
    if (top != main_window())
      about = top;
  }
  ASSERT_TRUE(about);
  first_frame_is_the_focused_one(about, false, "the About box");
  session().key(VK_ESCAPE);

  enter_command("game.exe");
  HWND notice = session().find_window(APP_CAPTION);
  ASSERT_TRUE(notice) << "no message box for the failed launch";
  first_frame_is_the_focused_one(notice, true, "the message box");
  session().key(VK_RETURN);
}

// Typing repaints the command box alone, and only that part goes to the display; what it shows is
// still the whole window as painted. A change of the frame (a new caption) goes out whole.
TEST_F(MainWindow, AKeyInTheCommandBoxPresentsTheBoxAlone) {
  // Completion is off, so a key changes the text by its own letter and nothing more.
  write_ini("[Preferences]\nAutoComplete=0\n");
  start_shell();
  const platform::HeadlessWindow* shown = session().display().find(main_window().value);
  ASSERT_NE(shown, nullptr);
  // In the coordinates of the top-level window, the same as those of last_present.
  const platform::Rect box = platform::window_rect_in_top_level(command_box());

  for (const char* typed : {"a", "b", "c"}) {
    // Read anew before each key, so exactly one present per key is required.
    const int presents = shown->presents;
    session().type(typed);
    EXPECT_EQ(shown->presents, presents + 1) << typed;
    // An empty rectangle would pass the next check, as its intersection with the box is empty too.
    EXPECT_FALSE(shown->last_present.empty()) << typed;
    // A rectangle equals its intersection with the box only when it lies wholly inside it.
    EXPECT_EQ(shown->last_present.intersect(box), shown->last_present)
        << typed << ": the present reaches outside the command box";
    EXPECT_TRUE(shown->pixels == platform::window(main_window())->surface)
        << typed << ": the display shows other pixels than the window has";
  }
  EXPECT_EQ(box_text(), "abc");

  SetWindowText(main_window(), "Renamed");
  session().idle();
  EXPECT_EQ(shown->last_present,
            (platform::Rect{0, 0, shown->pixels.width(), shown->pixels.height()}));
  EXPECT_TRUE(shown->pixels == platform::window(main_window())->surface);
}

// Runs the look test once for each value of 3DControls.
class Looks : public MainWindow, public ::testing::WithParamInterface<int> {};

// The 3D look paints dialogs grey; the flat look leaves them white.
TEST_P(Looks, ThreeDControlsDecideTheLook) {
  write_ini("[Preferences]\n3DControls=" + std::to_string(GetParam()) + "\n");
  start_shell();
  platform::Pixel background = session().pixel(main_window(), 1, 1);
  // Any value but 0 turns the 3D look on, so 2 gives grey just as 1 does.
  if (GetParam() != 0) {
    EXPECT_EQ(background, 0xC0C0C0u);
  } else {
    EXPECT_EQ(background, 0xFFFFFFu);
  }
}

INSTANTIATE_TEST_SUITE_P(Setting, Looks, ::testing::Values(0, 1, 2));

// Run twice as the same program: the 3D look the first run switched on ends with it.
TEST_F(MainWindow, TheThreeDLookEndsWithTheRunThatAskedForIt) {
  // Registered once and passed to both runs, which makes them runs of the same program.
  HINSTANCE instance = session().register_module(ApplicationModule());
  auto run_once = [&](const std::string& setting) {
    write_ini("[Preferences]\n3DControls=" + setting + "\n");
    session().run([instance] {
      // An array and not a literal, because WinMain takes a pointer to writable characters.
      char commandLine[] = "";
      WinMain(instance, HINSTANCE(), commandLine, SW_SHOW);
    });
    HWND shell = session().find_window("Nebbo Shell");
    // An ASSERT cannot be used in a lambda that returns a value. If the window is missing, the 0
    // below matches neither expected colour, so the comparison fails as well.
    EXPECT_TRUE(shell);
    platform::Pixel background = shell ? session().pixel(shell, 1, 1) : 0;
    // Ends this run before the lambda returns, so the second never overlaps the first.
    session().key(VK_F4, static_cast<unsigned>(platform::Modifier::alt));
    EXPECT_FALSE(session().running());
    return background;
  };
  // The order matters: only a flat run after a 3D one can show a look that was left switched on.
  EXPECT_EQ(run_once("1"), 0xC0C0C0u);
  EXPECT_EQ(run_once("0"), 0xFFFFFFu);
}

}  // namespace
}  // namespace shell_tests
