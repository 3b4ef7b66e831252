// Lines beyond the dialog face: characters it lacks come from installed fonts, shaped as HarfBuzz
// shapes them and ordered right to left where they read so; the caret and the selection sit where
// the characters show. Tests that need an installed font for a script skip when none has it.
#include <gtest/gtest.h>
#include <hb-ft.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "gdi/gdi_state.h"
#include "gdi/outline_font.h"
#include "gdi/text.h"
#include "support/installed_fonts.h"

namespace platform::gdi {
namespace {

constexpr char kCjk[] = "\u65e5\u672c\u8a9e";                                          // 日本語
constexpr char kArabic[] = "\u0633\u0644\u0627\u0645 \u0639\u0644\u064a\u0643\u0645";  // سلام عليكم
constexpr char kHebrew[] = "\u05d0\u05d1\u05d2";                                       // אבג

// The glyph indices HarfBuzz gives for `text` in the font, at the dialog face's pixel size, in
// visual order.
std::vector<unsigned> harfbuzz_glyphs(const OutlineFont& font, std::string_view text) {
  FT_Library library = nullptr;
  EXPECT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face = nullptr;
  EXPECT_EQ(FT_New_Face(library, font.file().c_str(), font.face_index(), &face), 0);
  FT_Set_Pixel_Sizes(face, 0, kDialogFaceRegular.pixel_size);
  hb_font_t* hb = hb_ft_font_create_referenced(face);
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, -1);
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(hb, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  std::vector<unsigned> glyphs;
  for (unsigned i = 0; i < count; ++i) {
    glyphs.push_back(info[i].codepoint);
  }
  hb_buffer_destroy(buffer);
  hb_font_destroy(hb);
  FT_Done_FreeType(library);
  return glyphs;
}

std::vector<unsigned> outline_glyphs(const LineLayout& line) {
  std::vector<unsigned> glyphs;
  for (const PlacedGlyph& g : line.glyphs()) {
    if (g.outline != nullptr) {
      glyphs.push_back(g.index);
    }
  }
  return glyphs;
}

bool every_glyph_from_a_font(const LineLayout& line) {
  return std::all_of(line.glyphs().begin(), line.glyphs().end(),
                     [](const PlacedGlyph& g) { return g.bitmap != nullptr || g.outline; });
}

int ink_pixels(const Surface& s) {
  return static_cast<int>(std::count_if(s.data(),
                                        s.data() + static_cast<std::size_t>(s.width()) * s.height(),
                                        [](Pixel p) { return (p & 0xFFFFFF) != 0xFFFFFF; }));
}

class TextLayout : public ::testing::Test {
 protected:
  const Font& font() { return gdi.fonts().dialog_font(); }
  GdiState gdi;
};

// Skips where the machine has no font for the text; where it has one, the platform must find it.
#define SKIP_WITHOUT_FONT_FOR(text, line)                           \
  if (!testing_support::installed_fonts_hold(text)) {               \
    GTEST_SKIP() << "no installed font holds every character here"; \
  }                                                                 \
  ASSERT_TRUE(every_glyph_from_a_font(line))

TEST_F(TextLayout, TextInTheFaceStartsNoFontLibrary) {
  EXPECT_EQ(font().text_width("Quick Launch on Browse"),
            font().lay_out("Quick Launch on Browse").width());
  Surface s(200, 12);
  font().draw(Canvas::whole(s), 0, 0, "D\xc3\xa9j\xc3\xa0 vu \xe2\x82\xac 5", make_pixel(0, 0, 0));
  EXPECT_GT(ink_pixels(s), 30);
  EXPECT_FALSE(gdi.fonts().libraries_started());
  font().text_width(kCjk);
  EXPECT_TRUE(gdi.fonts().libraries_started());
}

TEST_F(TextLayout, CjkComesFromAnInstalledFontAsGlyphsNotBoxes) {
  const LineLayout line = font().lay_out(kCjk);
  SKIP_WITHOUT_FONT_FOR(kCjk, line);
  ASSERT_EQ(line.glyphs().size(), 3u);
  for (const PlacedGlyph& g : line.glyphs()) {
    ASSERT_NE(g.outline, nullptr);
    EXPECT_TRUE(g.outline->has_char(U'\u65e5'));
  }
  EXPECT_EQ(outline_glyphs(line), harfbuzz_glyphs(*line.glyphs()[0].outline, kCjk));
  // Each character is about one em wide and drawn with many pixels, in grey as well as black.
  EXPECT_GE(line.width(), 3 * 9);
  EXPECT_LE(line.width(), 3 * 13);
  Surface s(line.width() + 2, font().height());
  line.draw(Canvas::whole(s), 1, font().ascent(), make_pixel(0, 0, 0));
  EXPECT_GT(ink_pixels(s), 3 * 20);
}

TEST_F(TextLayout, ArabicIsJoinedAsHarfBuzzShapesItAndReadsRightToLeft) {
  const LineLayout line = font().lay_out(kArabic);
  SKIP_WITHOUT_FONT_FOR(kArabic, line);
  const OutlineFont& arabic = *line.glyphs().front().outline;
  // HarfBuzz's own shaping of the whole text, less the space (which the face draws).
  std::vector<unsigned> expected = harfbuzz_glyphs(arabic, kArabic);
  hb_codepoint_t space = 0;
  hb_font_t* hb = arabic.shaper();
  hb_font_get_nominal_glyph(hb, U' ', &space);
  std::erase(expected, space);
  EXPECT_EQ(outline_glyphs(line), expected);

  // Joined: the letters take contextual forms (and lam-alef one ligature), not their own glyphs.
  std::vector<unsigned> isolated;
  for (char32_t letter : {U'\u0633', U'\u0644', U'\u0627', U'\u0645'}) {
    hb_codepoint_t g = 0;
    hb_font_get_nominal_glyph(hb, letter, &g);
    isolated.push_back(g);
  }
  std::reverse(isolated.begin(), isolated.end());
  const std::vector<unsigned> shaped = outline_glyphs(line);
  EXPECT_NE(std::vector<unsigned>(shaped.end() - 3, shaped.end()), isolated);
  EXPECT_LT(outline_glyphs(line).size(), 9u) << "lam and alef make one glyph";

  // Right to left: the first letter stands at the right end, the second word on the left.
  EXPECT_EQ(line.chars().front().right, line.width());
  EXPECT_TRUE(line.chars().front().right_to_left);
  EXPECT_LT(line.chars().back().left, line.chars().front().left);
}

// "ab אבג": the Latin on the left, the Hebrew after it reading from the right.
class MixedDirection : public TextLayout {
 protected:
  void SetUp() override {
    text = std::string("ab ") + kHebrew;
    latin = font().text_width("ab ");
    alef = font().text_width("\u05d0");
    bet = font().text_width("\u05d1");
  }
  std::string text;
  int latin = 0;
  int alef = 0;
  int bet = 0;
};

TEST_F(MixedDirection, TheCaretStandsAtEachCharactersLeadingEdge) {
  const LineLayout line = font().lay_out(text);
  SKIP_WITHOUT_FONT_FOR(kHebrew, line);
  const int width = line.width();
  EXPECT_EQ(width, latin + font().text_width(kHebrew));
  struct Case {
    std::size_t offset;
    int x;
  } cases[] = {
      {0, 0},                   // before "a"
      {3, width},               // before alef: its right edge, the line's end
      {5, width - alef},        // before bet
      {7, width - alef - bet},  // before gimel
      {9, latin},               // after gimel, the last character: its left edge
  };
  for (const Case& c : cases) {
    EXPECT_EQ(line.caret_x(c.offset), c.x) << c.offset;
  }
}

TEST_F(MixedDirection, AClickFindsTheBoundaryOnItsSideOfTheCharacter) {
  const LineLayout line = font().lay_out(text);
  SKIP_WITHOUT_FONT_FOR(kHebrew, line);
  const int width = line.width();
  struct Case {
    int x;
    std::size_t offset;
  } cases[] = {
      {-5, 0},                // left of everything: the start
      {1, 0},                 // first half of "a"
      {width - 1, 3},         // right half of alef: before it
      {width - alef + 1, 5},  // left half of alef: after it
      {width + 5, 3},         // right of everything: the right edge, before alef
      {latin + 1, 9},         // left half of gimel: after it, the text's end
  };
  for (const Case& c : cases) {
    EXPECT_EQ(line.offset_at(c.x), c.offset) << c.x;
  }
}

TEST_F(MixedDirection, ASelectionAcrossTheDirectionsShowsInTwoPieces) {
  const LineLayout line = font().lay_out(text);
  SKIP_WITHOUT_FONT_FOR(kHebrew, line);
  const int width = line.width();
  // "b", the blank and alef: contiguous in the text, apart on the screen.
  const auto spans = line.spans(1, 5);
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[0], std::make_pair(font().text_width("a"), latin));
  EXPECT_EQ(spans[1], std::make_pair(width - alef, width));
}

TEST(TextLayoutWithoutFonts, WhatNoFontHasIsABoxYetStillReadsRightToLeft) {
  GdiState gdi(FontSource::builtin_only);
  const Font& font = gdi.fonts().dialog_font();
  const LineLayout line = font.lay_out(std::string("ab ") + kHebrew);
  ASSERT_EQ(line.glyphs().size(), 6u);
  EXPECT_EQ(line.glyphs().back().box_width, missing_box_width(font.face()));
  EXPECT_EQ(line.caret_x(3), line.width());
  EXPECT_EQ(line.caret_x(9), font.text_width("ab "));
}

// A name from outside may hold characters that steer the bidirectional algorithm: they show as
// a mark of their own and steer nothing, so "evil<RLO>txt.exe" reads in its stored order, its
// ".exe" last, and no character of it is read right to left.
TEST_F(TextLayout, BidirectionalControlsShowAsMarksAndSteerNothing) {
  struct Control {
    const char* name;
    const char* utf8;
  } controls[] = {{"right-to-left override", "\u202e"},    {"right-to-left embedding", "\u202b"},
                  {"right-to-left isolate", "\u2067"},     {"first strong isolate", "\u2068"},
                  {"right-to-left mark", "\u200f"},        {"Arabic letter mark", "\u061c"},
                  {"pop directional formatting", "\u202c"}};
  for (const Control& control : controls) {
    SCOPED_TRACE(control.name);
    const std::string text = std::string("evil") + control.utf8 + "txt.exe";
    const LineLayout line = font().lay_out(text);
    std::vector<CharPlace> places = line.chars();
    std::sort(places.begin(), places.end(),
              [](const CharPlace& a, const CharPlace& b) { return a.offset < b.offset; });
    for (std::size_t i = 0; i < places.size(); ++i) {
      EXPECT_FALSE(places[i].right_to_left) << "character " << i;
      if (i > 0) {
        EXPECT_LE(places[i - 1].right, places[i].left) << "character " << i << " out of order";
      }
    }
    const auto mark = std::find_if(places.begin(), places.end(),
                                   [](const CharPlace& p) { return p.offset == 4; });
    ASSERT_NE(mark, places.end());
    EXPECT_GT(mark->right - mark->left, 0) << "the control shows no mark";
  }
}

}  // namespace
}  // namespace platform::gdi
