// Commands in other scripts, as a person types them into the shell: Japanese and Arabic show in
// the command box and in its list as their glyphs (shaped and right to left where they read so),
// and the caret walks a mixed-direction command where its characters show. The font libraries
// start only with the first such character.
#include <algorithm>

#include "gdi/gdi_state.h"
#include "gdi/text.h"
#include "scenario/shell_fixture.h"
#include "support/installed_fonts.h"
#include "support/shown_text.h"
#include "user/services.h"

namespace shell_tests {
namespace {

using platform::Pixel;
using platform::Surface;
using testing_support::drawn_from_fonts;
using testing_support::shows_text;

constexpr char kJapanese[] = "\u65e5\u672c\u8a9e";                                     // 日本語
constexpr char kArabic[] = "\u0633\u0644\u0627\u0645 \u0639\u0644\u064a\u0643\u0645";  // سلام عليكم
constexpr char kHebrew[] = "\u05d0\u05d1\u05d2";                                       // אבג
constexpr Pixel kBlack = 0xFF000000u;
constexpr Pixel kWhite = 0xFFFFFFFFu;

const platform::gdi::Font& dialog_font() {
  return platform::gdi::dialog_font();
}

class ShellScripts : public ShellTest {
 protected:
  bool libraries_started() {
    return platform::gdi::GdiState::current().fonts().libraries_started();
  }
  HWND open_list() {
    for (HWND top : session().top_levels()) {
      if (session().class_name(top) == "combolbox") {
        return top;
      }
    }
    return HWND();
  }
  // The command box's field as it is on the screen, with the caret hidden by a focus elsewhere.
  Surface field_pixels() {
    const Surface& top = session().pixels(main_window());
    const platform::Rect r = platform::client_rect_in_top_level(command_edit());
    Surface field(r.width(), r.height());
    platform::gdi::blit(platform::gdi::Canvas::whole(field), 0, 0, top, r, false);
    return field;
  }
  // The caret's column in the field: the one column drawn in ink from the text's top to its
  // bottom; -1 when there is none.
  int caret_column() {
    const Surface field = field_pixels();
    const int top = (field.height() - dialog_font().height()) / 2;
    int found = -1;
    for (int x = 0; x < field.width(); ++x) {
      bool whole = true;
      for (int y = top; whole && y < top + dialog_font().height(); ++y) {
        whole = (field.at(x, y) | 0xFF000000u) == kBlack;
      }
      if (whole) {
        found = x;
      }
    }
    return found;
  }
};

TEST_F(ShellScripts, AnAsciiStartOpensNoFontLibraryAndTheFirstOtherLetterShowsAtOnce) {
  write_ini("[Preferences]\n3DControls=1\n\n[MRUCommands]\nCmd0=game.exe\n");
  start_shell();
  system_command(IDM_SETUP);
  session().key(VK_ESCAPE);
  EXPECT_FALSE(libraries_started());
  if (!testing_support::installed_fonts_hold(kJapanese)) {
    GTEST_SKIP() << "no installed font holds Japanese";
  }
  session().type(kJapanese);
  EXPECT_TRUE(libraries_started());
  EXPECT_TRUE(drawn_from_fonts(kJapanese));
  EXPECT_TRUE(shows_text(field_pixels(), kJapanese, kBlack, kWhite));
}

TEST_F(ShellScripts, JapaneseAndArabicCommandsShowAsGlyphsInTheBoxAndTheList) {
  install_nebbo();
  start_shell();
  if (!testing_support::installed_fonts_hold(std::string(kJapanese) + kArabic)) {
    GTEST_SKIP() << "no installed fonts for Japanese and Arabic";
  }
  EXPECT_TRUE(drawn_from_fonts(kJapanese));
  EXPECT_TRUE(drawn_from_fonts(kArabic));
  enter_command(kJapanese);
  wait_for_launches(1);
  post_status(32);
  enter_command(kArabic);
  wait_for_launches(2);
  post_status(32);
  enter_command("game.exe");  // on top of the list, so the focus frame is on its row
  wait_for_launches(3);
  post_status(32);
  ASSERT_EQ(items(), (std::vector<std::string>{"game.exe", kArabic, kJapanese}));
  replace_text(command_edit(), kArabic);
  session().key(VK_HOME);  // the caret to the text's start: its right end
  EXPECT_TRUE(shows_text(field_pixels(), kArabic, kBlack, kWhite));
  replace_text(command_edit(), "");
  session().key(VK_F4);
  const HWND list = open_list();
  ASSERT_TRUE(list);
  for (const char* command : {kJapanese, kArabic}) {
    EXPECT_TRUE(shows_text(session().pixels(list), command, kBlack, kWhite)) << command;
  }
  session().key(VK_ESCAPE);
}

TEST_F(ShellScripts, TheCaretWalksAMixedCommandInItsOwnOrderWhereItsLettersShow) {
  start_shell();
  const std::string command = std::string("ab ") + kHebrew;
  if (!testing_support::installed_fonts_hold(kHebrew)) {
    GTEST_SKIP() << "no installed font holds Hebrew";
  }
  ASSERT_TRUE(drawn_from_fonts(command));
  replace_text(command_edit(), command);
  const int end = caret_column();
  session().key(VK_HOME);
  const int left = caret_column();
  const int latin = dialog_font().text_width("ab ");
  const int hebrew = dialog_font().text_width(kHebrew);
  const int alef = dialog_font().text_width("\u05d0");
  const int bet = dialog_font().text_width("\u05d1");
  EXPECT_EQ(end, left + latin) << "after the last letter, gimel: on its left";
  // Right moves one character on in the text: through "ab ", then into the Hebrew from its right.
  const int expected[] = {left + dialog_font().text_width("a"),
                          left + dialog_font().text_width("ab"),
                          left + latin + hebrew,
                          left + latin + hebrew - alef,
                          left + latin + hebrew - alef - bet,
                          left + latin};
  for (int step = 0; step < 6; ++step) {
    session().key(VK_RIGHT);
    EXPECT_EQ(caret_column(), expected[step]) << "after " << step + 1 << " presses of Right";
  }
  // Shift+Home selects the whole text: the highlight covers every column of it, and no more.
  session().key(VK_HOME, static_cast<unsigned>(platform::Modifier::shift));
  const Surface field = field_pixels();
  const int top = (field.height() - dialog_font().height()) / 2;
  auto highlighted = [&](int x) {
    return field.at(x, top) != kWhite && field.at(x, top) != kBlack;
  };
  for (int x = left + 1; x < left + latin + hebrew; ++x) {  // the caret stands at `left`
    EXPECT_TRUE(highlighted(x)) << x;
  }
  EXPECT_FALSE(highlighted(left + latin + hebrew));
}

}  // namespace
}  // namespace shell_tests
