// Drawing on a surface through an origin and a clip rectangle.
//
// A Canvas is what a device context draws through: coordinates are relative to `origin` (a
// window's client corner in its top-level surface, say) and nothing outside `clip` (surface
// coordinates) is touched. Every primitive clips; none allocates but a blit within one surface.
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
void frame_rect(const Canvas& c, const Rect& r, Pixel color);     // one pixel inside r
void hline(const Canvas& c, int x0, int x1, int y, Pixel color);  // x0 <= x < x1
void vline(const Canvas& c, int x, int y0, int y1, Pixel color);  // y0 <= y < y1
void set_pixel(const Canvas& c, int x, int y, Pixel color);
Pixel get_pixel(const Canvas& c, int x, int y);                  // 0 outside the surface
void dotted_frame(const Canvas& c, const Rect& r, Pixel color);  // focus rectangle
void invert_rect(const Canvas& c, const Rect& r);
// Copies `from` (source coordinates) to x, y; with `blend`, source alpha 0 pixels are skipped.
void blit(const Canvas& c, int x, int y, const Surface& source, const Rect& from, bool blend);

// How blit_with combines a source pixel with the one beneath: copy, alpha blend, or the raster
// operations of BitBlt (OR, AND, XOR). The result is always opaque except for `blend` sources.
enum class BlitOp { copy, blend, paint, and_, invert };
void blit_with(const Canvas& c, int x, int y, const Surface& source, const Rect& from, BlitOp op);
// The focus rectangle as the classic desktop draws it: every other pixel inverted, so drawing it
// a second time removes it.
void dotted_frame_xor(const Canvas& c, const Rect& r);
// Blends `color` into a width x height block at x, y through 8-bit coverage (a rendered glyph).
// The logical pixels alone: the fine layer is drawn by blend_coverage_fine, before.
void blend_coverage(const Canvas& c, int x, int y, int width, int height,
                    const unsigned char* coverage, int pitch, Pixel color);
// The same into the real pixels of a surface at a scale above 1 (its fine layer): x, y, width and
// height are real pixels of the surface (from its corner, not the canvas's origin, so that a place
// finer than a logical pixel lies the same at every origin); the clip is the canvas's, on the
// surface's PixelGrid. A logical pixel first touched takes a block of its own colour.
void blend_coverage_fine(const Canvas& c, int x, int y, int width, int height,
                         const unsigned char* coverage, int pitch, Pixel color);
// Gives every logical pixel that the coverage at x, y (logical pixels from the canvas's origin)
// touches a block of its own, of its colour, on a surface at a scale above 1: a coarse glyph then
// drawn there changes only the logical pixels, and the screen shows the fine one instead.
void keep_fine_under(const Canvas& c, int x, int y, int width, int height,
                     const unsigned char* coverage, int pitch);

}  // namespace platform::gdi
