/*
 * Keeps blocks of real pixels for those logical pixels that need them, grouped in square tiles so
 * that untouched areas hold no pixel storage. make_block adds a block, block finds one and drop
 * removes them by rectangle. They share two counts that must stay exact: the blocks used in each
 * tile, and the tiles with at least one block, which lets lookups and drops end at once when it is
 * zero.
 */
#include "gdi/surface.h"

#include <algorithm>

namespace platform {

void FineLayer::reset(int width, int height, PixelGrid grid) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  grid_ = grid;
  scale_ = grid.widest();
  // Rounds up, so a width of kTile + 1 gives two columns. At a scale of 1 there are no tiles at
  // all, and tiles_used_ at 0 keeps has() from indexing them.
  columns_ = (width_ + kTile - 1) / kTile;
  tiles_.clear();
  if (scale_ > 1) {
    tiles_.resize(static_cast<std::size_t>(columns_) * ((height_ + kTile - 1) / kTile));
  }
  tiles_used_ = 0;
}

FineLayer::Tile& FineLayer::tile_of(int x, int y) {
  return tiles_[static_cast<std::size_t>(y / kTile) * columns_ + x / kTile];
}

const FineLayer::Tile& FineLayer::tile_of(int x, int y) const {
  return tiles_[static_cast<std::size_t>(y / kTile) * columns_ + x / kTile];
}

std::size_t FineLayer::slot(int x, int y) {
  // Row by row within the tile: x = kTile + 2, y = 1 gives kTile + 2. Coordinates must not be
  // negative.
  return static_cast<std::size_t>(y % kTile) * kTile + x % kTile;
}

bool FineLayer::has(int x, int y) const {
  if (tiles_used_ == 0 || x < 0 || y < 0 || x >= width_ || y >= height_) {
    return false;
  }
  const Tile& t = tile_of(x, y);
  return t.count > 0 && t.used[slot(x, y)];
}

// The pointer holds until the tile loses its last block or the layer is reset; adding blocks to
// the same tile does not move its pixels.
const Pixel* FineLayer::block(int x, int y) const {
  if (!has(x, y)) {
    return nullptr;
  }
  return tile_of(x, y).pixels.data() + slot(x, y) * block_size();
}

Pixel* FineLayer::block(int x, int y) {
  return const_cast<Pixel*>(static_cast<const FineLayer*>(this)->block(x, y));
}

// Does no bounds check: x, y must lie inside the layer, and the scale must be above 1 so that
// tiles exist.
Pixel* FineLayer::make_block(int x, int y, Pixel fill) {
  Tile& t = tile_of(x, y);
  const std::size_t s = slot(x, y);
  if (t.pixels.empty()) {
    t.pixels.resize(static_cast<std::size_t>(kTile) * kTile * block_size());
  }
  Pixel* b = t.pixels.data() + s * block_size();
  // `fill` applies only to a new block; an existing one keeps its pixels. A block dropped and made
  // again is filled afresh, so its old pixels do not return.
  if (!t.used[s]) {
    t.used[s] = true;
    if (t.count++ == 0) {
      ++tiles_used_;
    }
    std::fill_n(b, block_size(), fill);
  }
  return b;
}

void FineLayer::drop(const Rect& r) {
  if (tiles_used_ == 0) {
    return;
  }
  const Rect part = r.intersect({0, 0, width_, height_});
  // Visits just the tiles the rectangle meets: a right edge of kTile stops after column 0, while
  // kTile + 1 reaches column 1.
  for (int ty = part.top / kTile; ty * kTile < part.bottom; ++ty) {
    for (int tx = part.left / kTile; tx * kTile < part.right; ++tx) {
      Tile& t = tiles_[static_cast<std::size_t>(ty) * columns_ + tx];
      if (t.count == 0) {
        continue;
      }
      const Rect inside =
          part.intersect({tx * kTile, ty * kTile, (tx + 1) * kTile, (ty + 1) * kTile});
      for (int y = inside.top; y < inside.bottom; ++y) {
        for (int x = inside.left; x < inside.right; ++x) {
          const std::size_t s = slot(x, y);
          if (t.used[s]) {
            t.used[s] = false;
            --t.count;
          }
        }
      }
      if (t.count == 0) {
        // Empty pixels tell make_block to size the tile again.
        t.pixels = {};
        --tiles_used_;
      }
    }
  }
}

bool operator==(const FineLayer& a, const FineLayer& b) {
  if (a.width_ != b.width_ || a.height_ != b.height_ || a.grid_.scale() != b.grid_.scale() ||
      a.tiles_used_ != b.tiles_used_) {
    return false;
  }
  bool same = true;
  a.for_each_block({0, 0, a.width_, a.height_}, [&](int x, int y, const Pixel* block) {
    const Pixel* other = b.block(x, y);
    same = same && other != nullptr && std::equal(block, block + a.block_size(), other);
  });
  // The pass above finds blocks of `a` that `b` lacks or holds differently, but not extra ones in
  // `b`. With one block in `a` and that same block plus another in the same tile of `b`, only the
  // counts, 1 and 2, tell them apart.
  int blocks_of_b = 0;
  b.for_each_block({0, 0, b.width_, b.height_}, [&](int, int, const Pixel*) { ++blocks_of_b; });
  int blocks_of_a = 0;
  a.for_each_block({0, 0, a.width_, a.height_}, [&](int, int, const Pixel*) { ++blocks_of_a; });
  return same && blocks_of_a == blocks_of_b;
}

}  // namespace platform
