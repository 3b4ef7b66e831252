// Text as a program sees it: measured, drawn where it was asked, never failing on bad input.
#include <gtest/gtest.h>

#include <string>

#include "gdi/gdi_state.h"
#include "gdi/text.h"
#include "platform/gdi.h"

namespace platform::gdi {
namespace {

// Drives the text calls of the GDI layer on small in-memory surfaces and judges them by measured
// sizes and by the pixels they leave. The parameterised tests run once per font source, so they
// mostly compare measurements with each other and avoid sizes that depend on an installed font;
// the GdiFonts tests look at the built-in face, partly with exact numbers. A typical test makes a
// surface, opens a window DC over it, draws or measures, scans the pixels, and releases the DC
// while the surface still exists.
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Ink columns and rows of what was drawn into a white surface.
struct Ink {
  // The box starts inside out, so the first inked pixel wins each min and max. Right and bottom
  // are exclusive, so one pixel at (10, 5) gives 10, 5, 11, 6, and a right of -1 means nothing was
  // found.
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  bool any() const { return right >= 0; }
};
// Counts any pixel that is not exactly opaque white, so a coloured background counts as ink just
// as glyphs do. It needs a surface that was white before drawing.
Ink ink_of(const Surface& s) {
  Ink ink;
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) {
      if (s.at(x, y) != 0xFFFFFFFFu) {
        ink.left = std::min(ink.left, x);
        ink.top = std::min(ink.top, y);
        ink.right = std::max(ink.right, x + 1);
        ink.bottom = std::max(ink.bottom, y + 1);
      }
    }
  }
  return ink;
}

class GdiText : public ::testing::TestWithParam<FontSource> {
 protected:
  GdiText() : gdi(GetParam()) {}
  GdiState gdi;
};

TEST_P(GdiText, WidthGrowsWithTheText) {
  const Font& font = gdi.fonts().dialog_font();
  EXPECT_EQ(font.text_width(""), 0);
  int previous = 0;
  std::string text;
  // The strict comparison covers the space too: it has no ink but must still advance the width.
  for (char ch : std::string("Launch NEBBO")) {
    text.push_back(ch);
    const int width = font.text_width(text);
    EXPECT_GT(width, previous) << text;
    previous = width;
  }
  EXPECT_GT(font.average_char_width(), 2);
  EXPECT_GT(font.height(), 6);
  EXPECT_GE(font.height(), font.ascent());
}

TEST_P(GdiText, TextOutDrawsAtItsPositionInTheTextColour) {
  Surface s(120, 30);
  HDC dc = gdi.create_window_dc(Canvas::whole(s));
  SetTextColor(dc, RGB(255, 0, 0));
  // With no background fill, the ink found below comes from the glyphs alone.
  SetBkMode(dc, TRANSPARENT);
  ASSERT_TRUE(TextOut(dc, 10, 5, "Hello", 5));
  const Ink ink = ink_of(s);
  ASSERT_TRUE(ink.any());
  EXPECT_GE(ink.left, 10);
  EXPECT_GE(ink.top, 5);
  const DWORD extent = GetTextExtent(dc, "Hello", 5);
  // One extra column is allowed for a glyph edge that spills past the measured width; the height
  // gets no such slack.
  EXPECT_LE(ink.right, 10 + LOWORD(extent) + 1);
  EXPECT_LE(ink.bottom, 5 + HIWORD(extent));
  EXPECT_EQ(s.at(ink.left, ink.top) & 0xFF000000u, 0xFF000000u);
  bool red = false;
  for (int y = ink.top; y < ink.bottom; ++y) {
    for (int x = ink.left; x < ink.right; ++x) {
      // A COLORREF keeps red in its low byte, but a surface pixel keeps it in bits 16 to 23, so
      // swapped channels would fail here. One pure red pixel is enough, since smoothed edges may
      // be blends.
      red |= s.at(x, y) == 0xFFFF0000u;
    }
  }
  EXPECT_TRUE(red);
  gdi.release_window_dc(dc);
}

TEST_P(GdiText, InvalidUtf8IsDrawnWithoutHarm) {
  Surface s(200, 20);
  HDC dc = gdi.create_window_dc(Canvas::whole(s));
  // In order: bytes that cannot occur in UTF-8, a cut two-byte and a cut three-byte sequence, a
  // surrogate, an overlong slash, a value above U+10FFFF, an embedded NUL and lone continuation
  // bytes. The explicit length of 3 keeps the text after the NUL.
  const std::string bad[] = {
      "\xff\xfe",
      "abc\xc3",
      "\xe2\x82",
      "\xed\xa0\x80",
      "\xc0\xaf",
      "\xf4\x90\x80\x80",
      std::string("a\0b", 3),
      "\x80\x80\x80\x80",
  };
  for (const std::string& text : bad) {
    EXPECT_TRUE(TextOut(dc, 0, 0, text.data(), static_cast<int>(text.size())));
    // A positive width means bad bytes still take up room and do not vanish from the measurement.
    EXPECT_GT(LOWORD(GetTextExtent(dc, text.data(), static_cast<int>(text.size()))), 0);
    RECT r{0, 0, 200, 20};
    EXPECT_GT(DrawText(dc, text.data(), static_cast<int>(text.size()), &r, DT_WORDBREAK), 0);
  }
  gdi.release_window_dc(dc);
}

TEST_P(GdiText, DrawTextAlignsInItsRectangle) {
  Surface s(200, 40);
  HDC dc = gdi.create_window_dc(Canvas::whole(s));
  const DWORD extent = GetTextExtent(dc, "Ok", 2);
  const int width = LOWORD(extent);
  const int height = HIWORD(extent);
  // The rectangle spans columns 20 to 180 and rows 0 to 40. For text 12 wide and 13 high, centring
  // starts at 20 + 148 / 2 = 94, right alignment at 168, vertical centring at 13 (rounded down)
  // and bottom alignment at 27.
  struct Case {
    UINT format;
    int expected_left;  // where the text's box starts
    int expected_top;
  } cases[] = {
      {DT_LEFT | DT_SINGLELINE, 20, 0},
      {DT_CENTER | DT_SINGLELINE, 20 + (160 - width) / 2, 0},
      {DT_RIGHT | DT_SINGLELINE, 180 - width, 0},
      {DT_LEFT | DT_SINGLELINE | DT_VCENTER, 20, (40 - height) / 2},
      {DT_LEFT | DT_SINGLELINE | DT_BOTTOM, 20, 40 - height},
  };
  for (const Case& c : cases) {
    // The scan needs a white surface again; blue left by an earlier case would pull the box to the
    // wrong corner.
    s.resize(200, 40);
    SetBkColor(dc, RGB(0, 0, 255));  // the opaque background shows the text's box
    RECT r{20, 0, 180, 40};
    // A length of -1 means the text ends at its NUL. The result is the line height under each
    // alignment, not the distance from the rectangle's top.
    EXPECT_EQ(DrawText(dc, "Ok", -1, &r, c.format), height) << c.format;
    Ink box;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 200; ++x) {
        if (s.at(x, y) == 0xFF0000FFu) {
          box.left = std::min(box.left, x), box.top = std::min(box.top, y);
        }
      }
    }
    EXPECT_EQ(box.left, c.expected_left) << c.format;
    EXPECT_EQ(box.top, c.expected_top) << c.format;
  }
  gdi.release_window_dc(dc);
}

TEST_P(GdiText, DrawTextClipsToItsRectangleUnlessToldNotTo) {
  Surface s(100, 20);
  HDC dc = gdi.create_window_dc(Canvas::whole(s));
  SetBkMode(dc, TRANSPARENT);
  RECT r{0, 0, 10, 20};
  DrawText(dc, "WWWWWWWW", -1, &r, DT_SINGLELINE);
  EXPECT_LE(ink_of(s).right, 10);
  // Drawing over the first result is fine: that ink ended by column 10, so ink beyond it must come
  // from this call.
  DrawText(dc, "WWWWWWWW", -1, &r, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(ink_of(s).right, 10);
  gdi.release_window_dc(dc);
}

TEST_P(GdiText, CalcRectMeasuresLinesAndWordBreaks) {
  Surface s(10, 10);
  HDC dc = gdi.create_window_dc(Canvas::whole(s));
  const int line = HIWORD(GetTextExtent(dc, "x", 1));
  const int word = LOWORD(GetTextExtent(dc, "Browse", 6));
  // Starting at 5, 5 shows that the right and bottom edges are offset by the rectangle's origin.
  RECT one{5, 5, 500, 500};
  EXPECT_EQ(DrawText(dc, "Browse", -1, &one, DT_CALCRECT | DT_SINGLELINE), line);
  EXPECT_EQ(one.right, 5 + word);
  EXPECT_EQ(one.bottom, 5 + line);
  RECT two{0, 0, 500, 0};
  EXPECT_EQ(DrawText(dc, "Browse\nLaunch", -1, &two, DT_CALCRECT), 2 * line);
  EXPECT_EQ(two.bottom, 2 * line);
  // Two spare pixels fit one word but not a second, so three words take three lines.
  RECT wrapped{0, 0, word + 2, 0};
  EXPECT_EQ(DrawText(dc, "Browse Browse Browse", -1, &wrapped, DT_CALCRECT | DT_WORDBREAK),
            3 * line);
  EXPECT_LE(wrapped.right, word + 2);
  RECT single{0, 0, word + 2, 0};
  EXPECT_EQ(DrawText(dc, "Browse\nBrowse", -1, &single, DT_CALCRECT | DT_SINGLELINE), line);
  EXPECT_EQ(s.at(0, 0), 0xFFFFFFFFu);  // measuring draws nothing
  gdi.release_window_dc(dc);
}

TEST_P(GdiText, PrefixMarksAreHiddenAndDoubledOnesShown) {
  Surface s(10, 10);
  HDC dc = gdi.create_window_dc(Canvas::whole(s));
  RECT with{0, 0, 500, 0};
  RECT without{0, 0, 500, 0};
  RECT doubled{0, 0, 500, 0};
  DrawText(dc, "&Setup", -1, &with, DT_CALCRECT | DT_SINGLELINE);
  DrawText(dc, "Setup", -1, &without, DT_CALCRECT | DT_SINGLELINE);
  DrawText(dc, "A&&B", -1, &doubled, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(with.right, without.right);
  // GetTextExtent takes the ampersand literally, which makes it the reference for the doubled
  // mark.
  EXPECT_EQ(doubled.right, LOWORD(GetTextExtent(dc, "A&B", 3)));
  EXPECT_EQ(strip_prefix("&Setup").underline_at, 0u);
  EXPECT_EQ(strip_prefix("A&&B").visible, "A&B");
  EXPECT_EQ(strip_prefix("A&&B").underline_at, std::string::npos);
  gdi.release_window_dc(dc);
}

TEST_P(GdiText, TextMetricsComeFromTheDcFont) {
  Surface s(10, 10);
  HDC dc = gdi.create_window_dc(Canvas::whole(s));
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  EXPECT_GT(tm.tmAveCharWidth, 0);
  EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
  EXPECT_FALSE(GetTextMetrics(HDC(), &tm));
  gdi.release_window_dc(dc);
}

INSTANTIATE_TEST_SUITE_P(Fonts, GdiText,
                         ::testing::Values(FontSource::system, FontSource::builtin_only),
                         [](const auto& info) {
                           return info.param == FontSource::system ? "InstalledFonts"
                                                                   : "BuiltinFont";
                         });

TEST(GdiFonts, DialogFontIsTheBuiltInFaceWithTheClassicMetrics) {
  GdiState gdi;
  const Font& font = gdi.fonts().dialog_font();
  EXPECT_EQ(font.height(), 13);  // with room for the capitals' accents, as the classic face had
  EXPECT_EQ(font.ascent(), 11);
  EXPECT_EQ(font.average_char_width(), 6);
  for (const char* family : {"MS Shell Dlg", "Helv", "System", "Arial"}) {
    // Compares addresses, so each name must give the same Font object and not just an equal one.
    EXPECT_EQ(&gdi.fonts().font_for(family, 8), &font) << family;  // one face behind every name
  }
  // The caption font is bold: wider than the dialog font for the same text.
  EXPECT_GT(gdi.fonts().caption_font().text_width("Smart shell"), font.text_width("Smart shell"));
  // Checked last, so it covers the look-ups and measurements above: none of them may start the
  // font libraries.
  EXPECT_FALSE(gdi.fonts().libraries_started());
}

TEST(GdiFonts, EveryLatin1CharacterLiesWithinTheLineInBothWeights) {
  GdiState gdi;
  for (const Font* font : {&gdi.fonts().dialog_font(), &gdi.fonts().caption_font()}) {
    for (char32_t code = 0x20; code <= 0xFF; ++code) {
      if (code >= 0x7F && code < 0xA0) {
        continue;  // control codes
      }
      const BitmapGlyph* glyph = font->face().find(code);
      ASSERT_NE(glyph, nullptr) << std::hex << static_cast<unsigned>(code);
      // The glyph's top counts rows above the baseline: with top 9 and height 11 it reaches 2 rows
      // below, which the descent must cover.
      EXPECT_LE(glyph->top, font->ascent()) << std::hex << static_cast<unsigned>(code);
      EXPECT_LE(glyph->height - glyph->top, font->descent())
          << std::hex << static_cast<unsigned>(code);
    }
  }
}

TEST(GdiFonts, ACharacterNoFontHasIsABoxOfItsOwnWidth) {
  GdiState gdi(FontSource::builtin_only);
  const Font& font = gdi.fonts().dialog_font();
  Surface s(60, 12);
  font.draw(Canvas::whole(s), 1, 0, "\xe6\x97\xa5", make_pixel(0, 0, 0));
  EXPECT_TRUE(ink_of(s).any());
  // Three bytes form one character here, so six bytes must measure as two boxes, not six.
  EXPECT_EQ(font.text_width("\xe6\x97\xa5\xe6\x97\xa5"), 2 * missing_box_width(font.face()));
  EXPECT_EQ(font.text_width("A\xe2\x82\xac"),
            font.text_width("A") + font.text_width("\xe2\x82\xac"));  // the euro is in the face
}

}  // namespace
}  // namespace platform::gdi
