// A block of pixels: what a window, a memory bitmap or a decoded picture is drawn into.
//
// Pixels are 0xAARRGGBB, rows top-down, no padding. A window's surface holds the whole window,
// frame and caption included; child windows draw into their top-level window's surface. Its pixels
// are logical ones; on a screen at scale N a window's surface also keeps, in its fine layer, real
// pixels for the text of installed fonts, drawn at N times its size.
#pragma once

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <vector>

#include "gdi/pixel_grid.h"

namespace platform {

using Pixel = std::uint32_t;

constexpr Pixel make_pixel(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return 0xFF000000u | (static_cast<Pixel>(r) << 16) | (static_cast<Pixel>(g) << 8) | b;
}

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  constexpr int width() const { return right - left; }
  constexpr int height() const { return bottom - top; }
  constexpr bool empty() const { return right <= left || bottom <= top; }
  constexpr bool contains(int x, int y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
  constexpr Rect offset(int dx, int dy) const {
    return {left + dx, top + dy, right + dx, bottom + dy};
  }
  constexpr Rect intersect(const Rect& o) const {
    Rect r{left > o.left ? left : o.left, top > o.top ? top : o.top,
           right < o.right ? right : o.right, bottom < o.bottom ? bottom : o.bottom};
    return r.empty() ? Rect{} : r;
  }
  // The smallest rectangle holding both (an empty one adds nothing).
  constexpr Rect united(const Rect& o) const {
    if (empty())
      return o;
    if (o.empty())
      return *this;
    return {left < o.left ? left : o.left, top < o.top ? top : o.top,
            right > o.right ? right : o.right, bottom > o.bottom ? bottom : o.bottom};
  }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// `rect` in real pixels at `scale`.
constexpr Rect scale_rect(const Rect& rect, int scale) {
  return {rect.left * scale, rect.top * scale, rect.right * scale, rect.bottom * scale};
}

// The real pixels of a window shown at a scale above 1, where they are finer than its logical
// ones: text from installed fonts, drawn at the real size. A logical pixel either has a block of
// its own here, or none, and then shows as its one colour, as the built-in face and the artwork
// do. At a whole-number scale N a block is N x N real pixels; at a fractional scale s a block is
// ceil(s) x ceil(s) and the logical pixel's real ones (its cell in the PixelGrid, floor(s) or
// ceil(s) each way) are its top-left part. Every drawing primitive keeps the two in step: one that
// covers a pixel with one colour drops its block, one that mixes with what is there (inverting,
// blending) does the same to the block. Blocks are kept in tiles of 16 x 16 logical pixels made
// on first use, so a window without such text, or at scale 1, costs nothing.
class FineLayer {
 public:
  static constexpr int kTile = 16;

  // Empty, for a surface of width x height logical pixels shown at a whole-number `scale`, or on
  // `grid`.
  void reset(int width, int height, int scale) {
    reset(width, height, PixelGrid(std::max(scale, 1) * kScaleUnit));
  }
  void reset(int width, int height, PixelGrid grid);
  // The side of a block.
  int scale() const { return scale_; }
  const PixelGrid& grid() const { return grid_; }
  bool empty() const { return tiles_used_ == 0; }
  int block_size() const { return scale_ * scale_; }

  bool has(int x, int y) const;
  // The N x N block of logical pixel (x, y), rows top-down; nullptr when it has none.
  const Pixel* block(int x, int y) const;
  Pixel* block(int x, int y);
  // The block of (x, y), made with every pixel `fill` (the logical pixel's colour) when it had
  // none. (x, y) must lie on the surface, whose scale is above 1.
  Pixel* make_block(int x, int y, Pixel fill);
  // The logical pixels of `r` show their own colour again.
  void drop(const Rect& r);
  // Calls each(x, y, block) for every logical pixel of `r` that has a block.
  template <class Each>
  void for_each_block(const Rect& r, Each each) const;
  template <class Each>
  void for_each_block(const Rect& r, Each each);

  // The same scale and size, and the same blocks with the same pixels.
  friend bool operator==(const FineLayer& a, const FineLayer& b);

 private:
  struct Tile {
    std::vector<Pixel> pixels;  // kTile x kTile blocks, each block_size() pixels
    std::bitset<static_cast<std::size_t>(kTile) * kTile> used;
    int count = 0;
  };
  Tile& tile_of(int x, int y);
  const Tile& tile_of(int x, int y) const;
  static std::size_t slot(int x, int y);

  int width_ = 0;
  int height_ = 0;
  int scale_ = 1;
  PixelGrid grid_;
  int columns_ = 0;
  std::vector<Tile> tiles_;
  int tiles_used_ = 0;
};

template <class Each>
void FineLayer::for_each_block(const Rect& r, Each each) const {
  if (tiles_used_ == 0) {
    return;
  }
  const Rect part = r.intersect({0, 0, width_, height_});
  for (int ty = part.top / kTile; ty * kTile < part.bottom; ++ty) {
    for (int tx = part.left / kTile; tx * kTile < part.right; ++tx) {
      const Tile& t = tiles_[static_cast<std::size_t>(ty) * columns_ + tx];
      if (t.count == 0) {
        continue;
      }
      const int bottom = std::min(part.bottom, (ty + 1) * kTile);
      const int right = std::min(part.right, (tx + 1) * kTile);
      for (int y = std::max(part.top, ty * kTile); y < bottom; ++y) {
        for (int x = std::max(part.left, tx * kTile); x < right; ++x) {
          const std::size_t s = slot(x, y);
          if (t.used[s]) {
            each(x, y, t.pixels.data() + s * block_size());
          }
        }
      }
    }
  }
}

template <class Each>
void FineLayer::for_each_block(const Rect& r, Each each) {
  static_cast<const FineLayer*>(this)->for_each_block(
      r, [&](int x, int y, const Pixel* b) { each(x, y, const_cast<Pixel*>(b)); });
}

class Surface {
 public:
  Surface() = default;
  Surface(int width, int height, Pixel fill = 0xFFFFFFFFu)
      : width_(width > 0 ? width : 0),
        height_(height > 0 ? height : 0),
        pixels_(static_cast<std::size_t>(width_) * height_, fill) {}

  int width() const { return width_; }
  int height() const { return height_; }
  Rect bounds() const { return {0, 0, width_, height_}; }
  Pixel* data() { return pixels_.data(); }
  const Pixel* data() const { return pixels_.data(); }
  Pixel at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  void set(int x, int y, Pixel p) { pixels_[static_cast<std::size_t>(y) * width_ + x] = p; }
  // Keeps the scale of the fine layer, which it empties.
  void resize(int width, int height, Pixel fill = 0xFFFFFFFFu) {
    const PixelGrid grid = fine_.grid();
    *this = Surface(width, height, fill);
    fine_.reset(width_, height_, grid);
  }

  // The real pixels finer than these, for a window shown at a scale above 1 (empty otherwise).
  const FineLayer& fine() const { return fine_; }
  FineLayer& fine() { return fine_; }
  void set_fine_scale(int scale) { fine_.reset(width_, height_, scale); }
  void set_fine_grid(PixelGrid grid) { fine_.reset(width_, height_, grid); }
  friend bool operator==(const Surface&, const Surface&) = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel> pixels_;
  FineLayer fine_;
};

}  // namespace platform
