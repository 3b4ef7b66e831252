/*
 * Paints fills, frames, inversions, copies and coverage masks into a surface, with canvas
 * coordinates shifted by the origin and cut to the clip before pixels are written. A surface may
 * also hold fine blocks, which show single logical pixels at the real resolution, and each kind of
 * painting has to keep them in step with the logical pixels. Solid painting drops the blocks it
 * covers, inversion and the mixing blits transform them, and a plain copy replaces them with the
 * source's. The coverage functions split text-like drawing between both layers: blend_coverage
 * changes only the logical pixels, while keep_fine_under and blend_coverage_fine work on the
 * blocks.
 */
#include "gdi/canvas.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace platform::gdi {

namespace {

// The clip rectangle limited to the surface, so no primitive can write outside the pixels.
Rect drawable(const Canvas& c) {
  // A canvas without a surface yields an empty rectangle, which is what lets the fills do nothing
  // instead of reaching through a null pointer.
  if (c.surface == nullptr) {
    return {};
  }
  return c.clip.intersect(c.surface->bounds());
}

// A canvas rectangle in surface coordinates, cut to what may be drawn.
Rect to_surface(const Canvas& c, const Rect& r) {
  return r.offset(c.origin_x, c.origin_y).intersect(drawable(c));
}

// Does no checking: the surface must be non-null and y already clipped to it.
Pixel* row(const Canvas& c, int y) {
  return c.surface->data() + static_cast<std::size_t>(y) * c.surface->width();
}

// Source-over with the source's alpha; the result is opaque whatever alpha dst had. The added 127
// rounds the division: alpha 128 with source 255 over 0 gives (32640 + 127) / 255 = 128.
Pixel blend_pixel(Pixel dst, Pixel src) {
  const unsigned a = src >> 24;
  if (a == 255) {
    return src;
  }
  if (a == 0) {
    return dst;
  }
  auto channel = [&](int shift) {
    const unsigned s = (src >> shift) & 0xFF;
    const unsigned d = (dst >> shift) & 0xFF;
    return ((s * a + d * (255 - a) + 127) / 255) << shift;
  };
  return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// Pixels covered with one colour show that colour at every scale: their fine blocks go.
void drop_fine(const Canvas& c, const Rect& surface_rect) {
  if (c.surface != nullptr && !surface_rect.empty() && !c.surface->fine().empty()) {
    c.surface->fine().drop(surface_rect);
  }
}

// Flips the colour bits and forces alpha to opaque, so applying it twice gives an opaque pixel
// back unchanged.
Pixel inverted(Pixel p) {
  return (p ^ 0x00FFFFFFu) | 0xFF000000u;
}

Pixel combined(BlitOp op, Pixel dp, Pixel sp) {
  switch (op) {
    case BlitOp::copy:
      // Surfaces hold opaque pixels after a blit, so the source's alpha is overwritten here rather
      // than copied.
      return sp | 0xFF000000u;
    case BlitOp::blend:
      return blend_pixel(dp, sp);
    case BlitOp::paint:
      return (dp | sp) | 0xFF000000u;
    case BlitOp::and_:
      return (dp & sp) | 0xFF000000u;
    case BlitOp::invert:
      // XOR with the source: a white source pixel flips the target's colour, a black one leaves
      // it.
      return (dp ^ sp) | 0xFF000000u;
  }
  return dp;
}

// The fine blocks a copy from `source` brings along, taken before the copy (the source may be the
// target itself), at their places on the target.
struct CarriedBlock {
  int x = 0;
  int y = 0;
  std::vector<Pixel> pixels;
};

std::vector<CarriedBlock> blocks_carried(const Surface& source, const Surface& target,
                                         const Rect& target_rect, int dx, int dy) {
  std::vector<CarriedBlock> carried;
  const FineLayer& from = source.fine();
  // Blocks of another scale have a different size and cannot be moved over, so such a copy brings
  // only the logical pixels.
  if (from.empty() || from.grid().scale() != target.fine().grid().scale()) {
    return carried;
  }
  from.for_each_block(target_rect.offset(dx, dy), [&](int x, int y, const Pixel* b) {
    carried.push_back({x - dx, y - dy, std::vector<Pixel>(b, b + from.block_size())});
  });
  return carried;
}

// Calls each(x, y, a) for every point inside `clip` that the width x height coverage with its
// corner at x0, y0 (the clip's coordinates) reaches with a value a above 0.
template <class Each>
void for_each_covered(const Rect& clip, int x0, int y0, int width, int height,
                      const unsigned char* coverage, int pitch, Each each) {
  const Rect target = Rect{x0, y0, x0 + width, y0 + height}.intersect(clip);
  for (int y = target.top; y < target.bottom; ++y) {
    // The pointer is shifted back by x0 so that line[x] can be indexed with the clip's own x. With
    // x0 10, y0 5 and pitch 16, the point (12, 7) reads coverage[2 * 16 + 2].
    const unsigned char* line = coverage + static_cast<std::ptrdiff_t>(y - y0) * pitch - x0;
    for (int x = target.left; x < target.right; ++x) {
      if (const unsigned a = line[x]; a != 0) {
        each(x, y, a);
      }
    }
  }
}

}  // namespace

// The new canvas has its origin at r's top left corner, and its clip can only shrink, so nested
// canvases never draw outside their parents' clip.
Canvas Canvas::sub(const Rect& r) const {
  const Rect in_surface = r.offset(origin_x, origin_y);
  return Canvas{surface, in_surface.left, in_surface.top, clip.intersect(in_surface)};
}

void fill_rect(const Canvas& c, const Rect& r, Pixel color) {
  const Rect s = to_surface(c, r);
  for (int y = s.top; y < s.bottom; ++y) {
    Pixel* p = row(c, y);
    // The colour is stored as given, without blending, even when its alpha is below 255.
    std::fill(p + s.left, p + s.right, color);
  }
  drop_fine(c, s);
}

void hline(const Canvas& c, int x0, int x1, int y, Pixel color) {
  fill_rect(c, {x0, y, x1, y + 1}, color);
}

void vline(const Canvas& c, int x, int y0, int y1, Pixel color) {
  fill_rect(c, {x, y0, x + 1, y1}, color);
}

void frame_rect(const Canvas& c, const Rect& r, Pixel color) {
  if (r.empty()) {
    return;
  }
  hline(c, r.left, r.right, r.top, color);
  hline(c, r.left, r.right, r.bottom - 1, color);
  // The verticals leave out the corner rows, which the horizontal lines have already painted.
  vline(c, r.left, r.top + 1, r.bottom - 1, color);
  vline(c, r.right - 1, r.top + 1, r.bottom - 1, color);
}

void set_pixel(const Canvas& c, int x, int y, Pixel color) {
  const int sx = x + c.origin_x;
  const int sy = y + c.origin_y;
  if (drawable(c).contains(sx, sy)) {
    row(c, sy)[sx] = color;
    drop_fine(c, {sx, sy, sx + 1, sy + 1});
  }
}

Pixel get_pixel(const Canvas& c, int x, int y) {
  const int sx = x + c.origin_x;
  const int sy = y + c.origin_y;
  // Reading is bounded by the surface and not by the clip, so pixels that may not be drawn can
  // still be read; outside the surface the result is 0.
  if (c.surface == nullptr || !c.surface->bounds().contains(sx, sy)) {
    return 0;
  }
  return c.surface->at(sx, sy);
}

void dotted_frame(const Canvas& c, const Rect& r, Pixel color) {
  if (r.empty()) {
    return;
  }
  // Every other pixel along the edge, the pattern continuing round the corners.
  for (int x = r.left; x < r.right; x += 2) {
    set_pixel(c, x, r.top, color);
  }
  // A pixel is dotted when its distance from the left plus its distance from the top is even. For
  // a height of 4 the bottom row is at distance 3, so its dots start one pixel in.
  const int bottom_phase = (r.height() - 1) & 1;
  for (int x = r.left + bottom_phase; x < r.right; x += 2) {
    set_pixel(c, x, r.bottom - 1, color);
  }
  for (int y = r.top + 2; y < r.bottom - 1; y += 2) {
    set_pixel(c, r.left, y, color);
  }
  const int right_phase = (r.width() - 1) & 1;
  for (int y = r.top + 2 - right_phase; y < r.bottom - 1; y += 2) {
    if (y > r.top) {
      set_pixel(c, r.right - 1, y, color);
    }
  }
}

void dotted_frame_xor(const Canvas& c, const Rect& r) {
  if (r.empty()) {
    return;
  }
  auto flip = [&](int x, int y) {
    const int sx = x + c.origin_x;
    const int sy = y + c.origin_y;
    if (drawable(c).contains(sx, sy)) {
      Pixel& p = row(c, sy)[sx];
      p = inverted(p);
      // The fine block must flip together with its pixel, or the frame would be missing at the
      // real resolution and a second pass would not match the first.
      if (Pixel* block = c.surface->fine().block(sx, sy)) {
        std::transform(block, block + c.surface->fine().block_size(), block, inverted);
      }
    }
  };
  // Each edge pixel is flipped once, so drawing the frame twice restores what was there.
  for (int x = r.left; x < r.right; ++x) {
    if (((x - r.left) & 1) == 0) {
      flip(x, r.top);
    }
    // In a frame one row high the bottom edge is the top edge; flipping it again here would undo
    // the dots. The right edge has the same guard for a width of one.
    if (r.bottom - 1 > r.top && ((x - r.left + r.height() - 1) & 1) == 0) {
      flip(x, r.bottom - 1);
    }
  }
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    if (((y - r.top) & 1) == 0) {
      flip(r.left, y);
    }
    if (r.right - 1 > r.left && ((y - r.top + r.width() - 1) & 1) == 0) {
      flip(r.right - 1, y);
    }
  }
}

void invert_rect(const Canvas& c, const Rect& r) {
  const Rect s = to_surface(c, r);
  for (int y = s.top; y < s.bottom; ++y) {
    Pixel* p = row(c, y);
    for (int x = s.left; x < s.right; ++x) {
      p[x] = inverted(p[x]);
    }
  }
  // Must come before the fine layer is touched: a null surface arrives here as an empty rectangle.
  if (s.empty()) {
    return;
  }
  FineLayer& fine = c.surface->fine();
  fine.for_each_block(s, [&](int, int, Pixel* block) {
    std::transform(block, block + fine.block_size(), block, inverted);
  });
}

void blit(const Canvas& c, int x, int y, const Surface& source, const Rect& from, bool blend) {
  blit_with(c, x, y, source, from, blend ? BlitOp::blend : BlitOp::copy);
}

void blit_with(const Canvas& c, int x, int y, const Surface& source, const Rect& from, BlitOp op) {
  // Only the part of `from` that lies inside the source can be copied; move the target with it.
  const Rect src = from.intersect(source.bounds());
  if (src.empty()) {
    return;
  }
  // What was cut from the left or top of `from` moves the target by the same amount: with
  // from.left -3 the copy starts at x + 3.
  const int dest_x = x + (src.left - from.left);
  const int dest_y = y + (src.top - from.top);
  const Rect target = to_surface(c, {dest_x, dest_y, dest_x + src.width(), dest_y + src.height()});
  if (target.empty()) {
    return;
  }
  // Where the target lands in the source, as an offset from surface to source coordinates.
  const int dx = src.left - (dest_x + c.origin_x);
  // For example, src.top 4, dest_y 10 and origin_y 20 give dy = -26, so surface row 30 reads
  // source row 4.
  const int dy = src.top - (dest_y + c.origin_y);

  // Has to run before any pixel or block of the target changes, since the blocks below the target
  // are dropped later and may be the very ones being moved.
  const std::vector<CarriedBlock> carried = op == BlitOp::copy
                                                ? blocks_carried(source, *c.surface, target, dx, dy)
                                                : std::vector<CarriedBlock>();

  // Copying within one surface: take the source rows first so an overlap cannot smear them.
  std::vector<Pixel> copy;
  const Pixel* base = source.data();
  int stride = source.width();
  int base_x = 0;
  int base_y = 0;
  if (&source == c.surface) {
    copy.resize(static_cast<std::size_t>(target.width()) * target.height());
    for (int ty = target.top; ty < target.bottom; ++ty) {
      const Pixel* s = source.data() + static_cast<std::size_t>(ty + dy) * source.width();
      std::copy(s + target.left + dx, s + target.right + dx,
                copy.data() + static_cast<std::size_t>(ty - target.top) * target.width());
    }
    // From here on the loop reads the packed copy. The base offsets cancel dx and dy, so the first
    // target pixel reads element 0 of the copy.
    base = copy.data();
    stride = target.width();
    base_x = target.left + dx;
    base_y = target.top + dy;
  }

  for (int ty = target.top; ty < target.bottom; ++ty) {
    const Pixel* s =
        base + static_cast<std::size_t>(ty + dy - base_y) * stride + (target.left + dx - base_x);
    Pixel* d = row(c, ty) + target.left;
    for (int i = 0; i < target.width(); ++i) {
      d[i] = combined(op, d[i], s[i]);
    }
  }
  FineLayer& fine = c.surface->fine();
  if (op == BlitOp::copy) {
    // Old blocks go first, so that places where the source had none do not keep showing the former
    // picture. The carried blocks are then written whole, which makes the 0 passed to make_block
    // irrelevant.
    drop_fine(c, target);
    for (const CarriedBlock& b : carried) {
      std::copy(b.pixels.begin(), b.pixels.end(), fine.make_block(b.x, b.y, 0));
    }
    return;
  }
  // The other operations mix the source's colour into the target's blocks as into its pixels.
  fine.for_each_block(target, [&](int x, int y, Pixel* block) {
    const Pixel sp = source.at(x + dx, y + dy);
    std::transform(block, block + fine.block_size(), block,
                   [&](Pixel dp) { return combined(op, dp, sp); });
  });
}

// x, y, width and height count real pixels of the surface, and the canvas origin is not added; the
// caller must have included it.
void blend_coverage_fine(const Canvas& c, int x, int y, int width, int height,
                         const unsigned char* coverage, int pitch, Pixel color) {
  if (c.surface == nullptr || c.surface->fine().scale() == 1) {
    return;  // a surface at scale 1 has no real pixels of its own
  }
  FineLayer& fine = c.surface->fine();
  const PixelGrid& grid = fine.grid();
  const int n = fine.scale();
  const Rect logical = drawable(c);
  // The logical clip is turned into real pixels by the start of each edge, so the clip still falls
  // on whole logical pixels.
  const Rect clip{grid.start(logical.left), grid.start(logical.top), grid.start(logical.right),
                  grid.start(logical.bottom)};
  for_each_covered(clip, x, y, width, height, coverage, pitch, [&](int rx, int ry, unsigned a) {
    const int lx = grid.logical_at(rx);
    const int ly = grid.logical_at(ry);
    // Runs once per covered real pixel, so neighbours in one logical pixel rely on getting the
    // same block back. A fresh block starts from the logical pixel's present colour.
    Pixel* block = fine.make_block(lx, ly, c.surface->at(lx, ly));
    // Blocks are n pixels wide, row by row: with n = 3, the third column of the second row is
    // element 1 * 3 + 2 = 5.
    Pixel& p = block[(ry - grid.start(ly)) * n + (rx - grid.start(lx))];
    // Coverage replaces the alpha of `color`, whose own alpha is ignored.
    p = blend_pixel(p, (color & 0x00FFFFFFu) | (a << 24));
  });
}

// Gives each covered logical pixel a block in its colour of this moment. It belongs before
// blend_coverage over the same area: afterwards the pixel already holds the blended colour, and a
// new block would start from that instead of the background.
void keep_fine_under(const Canvas& c, int x, int y, int width, int height,
                     const unsigned char* coverage, int pitch) {
  if (c.surface == nullptr || c.surface->fine().scale() == 1) {
    return;
  }
  for_each_covered(drawable(c), x + c.origin_x, y + c.origin_y, width, height, coverage, pitch,
                   [&](int sx, int sy, unsigned) {
                     c.surface->fine().make_block(sx, sy, c.surface->at(sx, sy));
                   });
}

void blend_coverage(const Canvas& c, int x, int y, int width, int height,
                    const unsigned char* coverage, int pitch, Pixel color) {
  if (c.surface == nullptr) {
    return;
  }
  for_each_covered(drawable(c), x + c.origin_x, y + c.origin_y, width, height, coverage, pitch,
                   [&](int sx, int sy, unsigned a) {
                     // Only the logical pixel changes; unlike set_pixel this leaves a fine block
                     // in place, so the block keeps what it held.
                     Pixel& d = row(c, sy)[sx];
                     d = blend_pixel(d, (color & 0x00FFFFFFu) | (a << 24));
                   });
}

}  // namespace platform::gdi
