// Where the logical pixels of a window lie among the real pixels of a screen that shows it at a
// scale s, along one axis (the same grid serves across and down).
//
// Scales are counted in 120ths, as Wayland's fractional scales are: 120 is 1, 180 is 1.5. Logical
// pixel x starts at real pixel floor(x s), so a logical pixel has floor(s) real pixels or one
// more, and a position finer than a pixel (a glyph's, from the shaping) lies at the same real
// place whether it is counted from the window's corner or from a child's origin in it. At a
// whole-number scale N every logical pixel has N real pixels. A window's buffer is its logical
// size times s rounded half away from zero (what compositors expect); its last logical pixel
// takes the real pixels up to there.
#pragma once

namespace platform {

inline constexpr int kScaleUnit = 120;  // a scale of 1

// The real size of `logical` pixels at `scale` 120ths: rounded half away from zero.
constexpr int real_size(int logical, int scale) {
  const long long product = static_cast<long long>(logical) * scale;
  return static_cast<int>(product >= 0 ? (product + kScaleUnit / 2) / kScaleUnit
                                       : -((-product + kScaleUnit / 2) / kScaleUnit));
}

class PixelGrid {
 public:
  constexpr explicit PixelGrid(int scale = kScaleUnit) : scale_(scale < 1 ? 1 : scale) {}

  constexpr int scale() const { return scale_; }
  constexpr bool whole() const { return scale_ % kScaleUnit == 0; }
  // The most real pixels a logical pixel has (the side of a fine block), and the fewest.
  constexpr int widest() const { return (scale_ + kScaleUnit - 1) / kScaleUnit; }
  constexpr int narrowest() const { return scale_ / kScaleUnit; }
  // How many real pixels a one-pixel line has: the scale rounded, halves down (1 at 125 % and
  // 150 %, 2 at 175 %).
  constexpr int line_width() const {
    return scale_ % kScaleUnit > kScaleUnit / 2 ? widest() : narrowest();
  }

  // The first real pixel of logical pixel x.
  constexpr int start(int x) const {
    return static_cast<int>(floor_divide(static_cast<long long>(x) * scale_, kScaleUnit));
  }
  // The logical pixel that real pixel r lies in.
  constexpr int logical_at(int r) const {
    return static_cast<int>(floor_divide(static_cast<long long>(r + 1) * kScaleUnit - 1, scale_));
  }
  // A position in 64ths of a logical pixel, in real pixels (rounded to the nearest).
  constexpr int real_position(long long sixty_fourths) const {
    return static_cast<int>(
        floor_divide(sixty_fourths * scale_ + 32LL * kScaleUnit, 64LL * kScaleUnit));
  }

 private:
  static constexpr long long floor_divide(long long x, long long d) {
    return x >= 0 ? x / d : -((-x + d - 1) / d);
  }

  int scale_;
};

}  // namespace platform
