// One line of text laid out for drawing: its glyphs left to right, and where each character of
// the text (in its logical, stored order) is shown.
//
// Text entirely in the built-in face is laid out by its advances alone. Other text goes through
// the full path: FriBidi resolves the direction of each character (the line's own direction comes
// from its first strong character), each character takes the built-in face or the installed font
// that holds it, HarfBuzz shapes the runs of installed fonts (joining, marks, ligatures), and the
// runs are put in visual order. Offsets are byte offsets into the UTF-8 text.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "gdi/bitmap_face.h"
#include "gdi/canvas.h"

namespace platform::gdi {

class FallbackFonts;
class OutlineFont;

// A glyph of the built-in face, of an installed font, or (neither) a box for a character that no
// font has.
struct PlacedGlyph {
  const BitmapGlyph* bitmap = nullptr;
  const OutlineFont* outline = nullptr;
  unsigned index = 0;  // in `outline`
  int x = 0;           // the glyph's origin, from the line's left
  int rise = 0;        // up from the baseline
  int sub_x = 0;       // what x leaves out of the shaped position, in 1/64 pixel
  int sub_rise = 0;    // and rise
  int box_width = 0;
};

// Where a character is shown: pixels [left, right) from the line's left.
struct CharPlace {
  std::size_t offset = 0;
  std::size_t end = 0;
  int left = 0;
  int right = 0;
  bool right_to_left = false;
};

class LineLayout {
 public:
  LineLayout(const BitmapFace& face, std::vector<PlacedGlyph> glyphs, std::vector<CharPlace> chars,
             int width)
      : face_(&face), glyphs_(std::move(glyphs)), chars_(std::move(chars)), width_(width) {}

  int width() const { return width_; }
  // How far the line reaches above and below its baseline: the face's ascent and descent, or
  // further where glyphs of installed fonts (or marks raised on them) go beyond those, with a
  // blank line above their ink as the face's tallest letters have, so that lines set this far
  // apart never touch. First above, then below.
  std::pair<int, int> reach() const;
  const std::vector<PlacedGlyph>& glyphs() const { return glyphs_; }
  const std::vector<CharPlace>& chars() const { return chars_; }

  // The caret's x before the character at `offset` (after the last one at the text's end): at
  // that character's leading edge, its left in left-to-right text and its right otherwise.
  int caret_x(std::size_t offset) const;
  // The character boundary nearest to x: a hit on a character's first half gives the boundary
  // before it in reading order, on its second half the one after it.
  std::size_t offset_at(int x) const;
  // The x ranges, left to right, where the characters of [from, to) are shown.
  std::vector<std::pair<int, int>> spans(std::size_t from, std::size_t to) const;
  void draw(const Canvas& c, int x, int baseline, Pixel color) const;

 private:
  std::size_t boundary_toward(const CharPlace& place, bool far_side) const;
  void draw_real_glyphs(const Canvas& c, int x, int baseline, Pixel color) const;

  const BitmapFace* face_;
  std::vector<PlacedGlyph> glyphs_;
  std::vector<CharPlace> chars_;  // in logical order
  int width_ = 0;
};

// Shows the characters of [from, to) selected: on a `band` background `height` pixels high from
// `top`, in `ink`, over a line already drawn at x on `baseline`.
void draw_selection(const Canvas& c, const LineLayout& line, int x, int baseline, int top,
                    int height, std::size_t from, std::size_t to, Pixel band, Pixel ink);

// `fallback` supplies installed fonts for characters `face` lacks; it is asked only for those.
LineLayout lay_out_line(std::string_view utf8, const BitmapFace& face, FallbackFonts& fallback);

// The width of the box shown for a character that no font has.
int missing_box_width(const BitmapFace& face);

}  // namespace platform::gdi
