/*
 * Finds a text in a picture by drawing it afresh with the dialog or caption font and sliding the
 * result over each position until one agrees pixel for pixel. The glyph check only lays the text
 * out and draws nothing.
 */
#include "support/shown_text.h"

#include <algorithm>

#include "gdi/text.h"

namespace testing_support {

namespace {

bool matches_at(const platform::Surface& shown, const platform::Surface& expected, int x, int y) {
  for (int ey = 0; ey < expected.height(); ++ey) {
    for (int ex = 0; ex < expected.width(); ++ex) {
      // The expected picture is built opaque, so the shown pixel's alpha is forced to FF first and
      // only colour decides.
      if ((shown.at(x + ex, y + ey) | 0xFF000000u) != expected.at(ex, ey)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

bool shows_text(const platform::Surface& shown, std::string_view text, platform::Pixel ink,
                platform::Pixel paper, bool bold) {
  const platform::gdi::Font& font =
      bold ? platform::gdi::caption_font() : platform::gdi::dialog_font();
  const platform::gdi::LineLayout line = font.lay_out(text);
  // One column of paper on the left, for ink left of the first advance.
  platform::Surface expected(line.width() + 1, font.height(), paper | 0xFF000000u);
  line.draw(platform::gdi::Canvas::whole(expected), 1, font.ascent(), ink | 0xFF000000u);
  // Positions stop before the expected picture would overhang; if it is larger than the surface
  // there are none, and the answer is false.
  for (int y = 0; y + expected.height() <= shown.height(); ++y) {
    for (int x = 0; x + expected.width() <= shown.width(); ++x) {
      if (matches_at(shown, expected, x, y)) {
        return true;
      }
    }
  }
  return false;
}

bool drawn_from_fonts(std::string_view text) {
  const platform::gdi::LineLayout line = platform::gdi::dialog_font().lay_out(text);
  return std::all_of(line.glyphs().begin(), line.glyphs().end(),
                     [](const auto& g) { return g.bitmap != nullptr || g.outline != nullptr; });
}

}  // namespace testing_support
