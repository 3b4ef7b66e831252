// Text at scale 2, as a 192-dpi screen shows the shell: the built-in face and the artwork are their
// 96-dpi pixels doubled, while text from the installed fonts is laid out and rasterised at twice
// its size into the real pixels. Golden pictures of a Japanese and an Arabic command in the
// command box and in its list hold that (on a machine with the fonts scripts/deps installs).
#include "scenario/shell_fixture.h"
#include "support/golden_image.h"
#include "support/installed_fonts.h"

namespace shell_tests {
namespace {

constexpr char kJapanese[] = "\u65e5\u672c\u8a9e";                                     // 日本語
constexpr char kArabic[] = "\u0633\u0644\u0627\u0645 \u0639\u0644\u064a\u0643\u0645";  // سلام عليكم
constexpr int kScale = 2;

// How many 2 x 2 blocks of `real` (in the rectangle `part`, logical pixels) are not of one colour.
int finer_blocks(const platform::Surface& real, const platform::Rect& part) {
  int finer = 0;
  for (int y = part.top; y < part.bottom; ++y) {
    for (int x = part.left; x < part.right; ++x) {
      const platform::Pixel p = real.at(kScale * x, kScale * y);
      finer += real.at(kScale * x + 1, kScale * y) != p ||
               real.at(kScale * x, kScale * y + 1) != p ||
               real.at(kScale * x + 1, kScale * y + 1) != p;
    }
  }
  return finer;
}

class ShellScaleText : public ShellTest {
 protected:
  void SetUp() override {
    testing_support::SessionOptions options;
    options.scale = kScale;
    make_session(options);
  }
  ::testing::AssertionResult matches_golden(HWND window, const std::string& name) {
    return testing_support::matches_golden(
        session().real_pixels(window),
        std::string(TEST_SOURCE_DIR) + "/tests/golden/" + name + ".golden");
  }
  HWND open_list() {
    for (HWND top : session().top_levels()) {
      if (session().class_name(top) == "combolbox")
        return top;
    }
    return HWND();
  }
  platform::Rect client_part(HWND window, HWND child) {
    RECT outer;
    RECT inner;
    GetWindowRect(window, &outer);
    GetWindowRect(child, &inner);
    return {inner.left - outer.left, inner.top - outer.top, inner.right - outer.left,
            inner.bottom - outer.top};
  }
};

TEST_F(ShellScaleText, JapaneseAndArabicAreDrawnAtTwiceTheirSizeInTheBoxAndTheList) {
  if (!testing_support::installed_fonts_hold(std::string(kJapanese) + kArabic))
    GTEST_SKIP() << "no installed fonts for Japanese and Arabic";
  install_nebbo();
  start_shell();
  const platform::Surface& plain = session().real_pixels(main_window());
  ASSERT_EQ(plain.width(), kScale * session().pixels(main_window()).width());
  EXPECT_EQ(finer_blocks(plain, {0, 0, plain.width() / kScale, plain.height() / kScale}), 0)
      << "the built-in face and the artwork are their pixels doubled";

  confirm(kJapanese);
  confirm(kArabic);
  ASSERT_EQ(items(), (std::vector<std::string>{kArabic, kJapanese}));

  replace_text(command_edit(), kJapanese);
  EXPECT_GT(finer_blocks(session().real_pixels(main_window()),
                         client_part(main_window(), command_edit())),
            20)
      << "Japanese has detail finer than the doubled pixels";
  EXPECT_TRUE(matches_golden(main_window(), "shell-japanese-box-scale2"));
  replace_text(command_edit(), kArabic);
  EXPECT_TRUE(matches_golden(main_window(), "shell-arabic-box-scale2"));
  session().key(VK_F4);
  const HWND list = open_list();
  ASSERT_TRUE(list);
  EXPECT_TRUE(matches_golden(list, "shell-scripts-list-scale2"));
  session().key(VK_ESCAPE);
}

}  // namespace
}  // namespace shell_tests
