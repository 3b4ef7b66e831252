// Drawing on a surface through an origin and a clip rectangle.
//
// A Canvas is what a device context draws through: coordinates are relative to `origin` (a
// window's client corner in its top-level surface, say) and nothing outside `clip` (surface
// coordinates) is touched. Every primitive clips; none allocates.
#pragma once

#include <string_view>

#include "gdi/surface.h"

namespace platform::gdi {

struct Canvas {
  Surface* surface = nullptr;
  int origin_x = 0;
  int origin_y = 0;
  Rect clip;  // surface coordinates; empty draws nothing

  static Canvas whole(Surface& s) { return Canvas{&s, 0, 0, s.bounds()}; }
  // The same surface seen through a sub-rectangle (canvas coordinates), clipped to it.
  Canvas sub(const Rect& r) const;
};

void fill_rect(const Canvas& c, const Rect& r, Pixel color);
void frame_rect(const Canvas& c, const Rect& r, Pixel color);  // one pixel inside r
void hline(const Canvas& c, int x0, int x1, int y, Pixel color);  // x0 <= x < x1
void vline(const Canvas& c, int x, int y0, int y1, Pixel color);  // y0 <= y < y1
void set_pixel(const Canvas& c, int x, int y, Pixel color);
Pixel get_pixel(const Canvas& c, int x, int y);  // 0 outside the surface
void dotted_frame(const Canvas& c, const Rect& r, Pixel color);  // focus rectangle
void invert_rect(const Canvas& c, const Rect& r);
// Copies `from` (source coordinates) to x, y; with `blend`, source alpha 0 pixels are skipped.
void blit(const Canvas& c, int x, int y, const Surface& source, const Rect& from, bool blend);

}  // namespace platform::gdi
