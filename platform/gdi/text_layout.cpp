#include "gdi/text_layout.h"

#include <algorithm>
#include <tuple>

#include "gdi/outline_font.h"

namespace platform::gdi {

int missing_box_width(const BitmapFace& face) {
  return face.average_char_width() + 2;
}

std::pair<int, int> LineLayout::reach() const {
  int above = face_->ascent();
  int below = face_->descent();
  for (const PlacedGlyph& g : glyphs_) {
    auto [top, bottom] = g.bitmap != nullptr ? BitmapFace::ink_reach(*g.bitmap) : std::pair{0, 0};
    if (g.outline != nullptr) {
      std::tie(top, bottom) = g.outline->ink_reach(g.index);
    }
    above = std::max(above, top + g.rise + 1);  // a blank line above, as the face's letters have
    below = std::max(below, bottom - g.rise);
  }
  return {above, below};
}

int LineLayout::caret_x(std::size_t offset) const {
  const auto it = std::find_if(chars_.begin(), chars_.end(),
                               [&](const CharPlace& p) { return p.offset >= offset; });
  // The caret stands at the edge where reading enters the character, the right one for
  // right-to-left text. An offset inside a character's bytes moves on to the next character.
  if (it != chars_.end()) {
    return it->right_to_left ? it->right : it->left;
  }
  if (chars_.empty()) {
    return 0;
  }
  return chars_.back().right_to_left ? chars_.back().left : chars_.back().right;
}

// The boundary on one side of a character in reading order: before it, or after it.
std::size_t LineLayout::boundary_toward(const CharPlace& place, bool after) const {
  return after ? place.end : place.offset;
}

std::size_t LineLayout::offset_at(int x) const {
  const CharPlace* leftmost = nullptr;
  const CharPlace* rightmost = nullptr;
  for (const CharPlace& p : chars_) {
    // Characters without width cannot be hit by a pixel, so they are passed over.
    if (p.right <= p.left) {
      continue;
    }
    if (x >= p.left && x < p.right) {
      const bool right_half = 2 * (x - p.left) >= p.right - p.left;
      // The right half means "after" in left-to-right text and "before" in right-to-left. For a
      // character from 10 to 20, x = 15 is in the right half: its end offset in the first case,
      // its start in the second.
      return boundary_toward(p, right_half != p.right_to_left);
    }
    if (leftmost == nullptr || p.left < leftmost->left) {
      leftmost = &p;
    }
    if (rightmost == nullptr || p.right > rightmost->right) {
      rightmost = &p;
    }
  }
  if (leftmost != nullptr && x < leftmost->left) {
    // The left side of a right-to-left character is its end, so the flag itself picks the
    // boundary; at the right end of the line it is reversed.
    return boundary_toward(*leftmost, leftmost->right_to_left);
  }
  if (rightmost != nullptr && x >= rightmost->right) {
    return boundary_toward(*rightmost, !rightmost->right_to_left);
  }
  return chars_.empty() ? 0 : chars_.back().end;
}

std::vector<std::pair<int, int>> LineLayout::spans(std::size_t from, std::size_t to) const {
  std::vector<std::pair<int, int>> ranges;
  for (const CharPlace& p : chars_) {
    // A character counts when its bytes lie wholly within the range; one cut by either end is left
    // out.
    if (p.offset >= from && p.end <= to && p.right > p.left) {
      ranges.emplace_back(p.left, p.right);
    }
  }
  // Reading order need not be left to right on screen, and the merging below compares a range with
  // the last one alone. Touching ranges join: 0-5 and 5-9 become 0-9.
  std::sort(ranges.begin(), ranges.end());
  std::vector<std::pair<int, int>> merged;
  for (const auto& r : ranges) {
    if (!merged.empty() && r.first <= merged.back().second) {
      merged.back().second = std::max(merged.back().second, r.second);
    } else {
      merged.push_back(r);
    }
  }
  return merged;
}

// On a surface shown at a scale above 1 the glyphs of installed fonts go first into its real
// pixels, laid out and rasterised at the real size: positions from the shaping, finer than a
// pixel, put on the surface's PixelGrid, and the font at its pixel size times the scale. Every
// logical pixel the coarse glyph (drawn next, into the logical pixels) touches gets real pixels
// of its own, so none of its ink shows doubled. (All of them before any logical pixel changes, so
// each real block starts from the background, not from a neighbour's coarse ink.)
void LineLayout::draw_real_glyphs(const Canvas& c, int x, int baseline, Pixel color) const {
  if (c.surface == nullptr || c.surface->fine().scale() == 1) {
    return;
  }
  const PixelGrid& grid = c.surface->fine().grid();
  for (const PlacedGlyph& g : glyphs_) {
    if (g.outline != nullptr) {
      // Where the coarse glyph will go, the fine one shows: even pixels the finer misses.
      g.outline->keep_real_under(c, x + g.x, baseline - g.rise, g.index);
      const long long gx = (static_cast<long long>(c.origin_x) + x + g.x) * 64 + g.sub_x;
      const long long gy =
          (static_cast<long long>(c.origin_y) + baseline - g.rise) * 64 - g.sub_rise;
      g.outline->draw_real(c, real_size(g.outline->pixel_size(), grid.scale()),
                           grid.real_position(gx), grid.real_position(gy), g.index, color);
    }
  }
}

void LineLayout::draw(const Canvas& c, int x, int baseline, Pixel color) const {
  draw_real_glyphs(c, x, baseline, color);
  for (const PlacedGlyph& g : glyphs_) {
    const int gx = x + g.x;
    const int gy = baseline - g.rise;
    if (g.bitmap != nullptr) {
      face_->draw(c, gx, gy, *g.bitmap, color);
    } else if (g.outline != nullptr) {
      g.outline->draw(c, gx, gy, g.index, color);
    } else {
      frame_rect(c, {gx + 1, gy - face_->ascent() + 2, gx + g.box_width - 1, gy}, color);
    }
  }
}

void draw_selection(const Canvas& c, const LineLayout& line, int x, int baseline, int top,
                    int height, std::size_t from, std::size_t to, Pixel band, Pixel ink) {
  for (const auto& [left, right] : line.spans(from, to)) {
    const Rect area{x + left, top, x + right, top + height};
    fill_rect(c, area, band);
    // The whole line is drawn again relative to the band's corner, so the letters keep their
    // places and shaping instead of being laid out anew for the selected part.
    line.draw(c.sub(area), x - area.left, baseline - area.top, ink);
  }
}

}  // namespace platform::gdi
