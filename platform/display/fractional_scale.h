// Presenting logical pixels at a fractional scale s (Wayland's 125 %, 150 %, 175 %): each logical
// pixel becomes its cell of the PixelGrid, floor(s) or one more real pixels each way, with no
// resampling. A one-pixel feature (a logical pixel unlike both its neighbours: a line of a frame,
// a stroke of the built-in face) keeps the grid's line width (s rounded, halves down) wherever it
// lies: in a cell of the other width the flat run beside it gives or takes the difference. Rows
// are done first, then columns of the result. Logical pixels with real pixels of their own (text
// of installed fonts, drawn at the real size into the fine layer) show those.
#pragma once

#include "gdi/pixel_grid.h"
#include "gdi/surface.h"

namespace platform {

// Copies the part `dirty` of `source` (clipped to it) into `destination`, a buffer of
// real_size(source.width(), grid.scale()) by real_size(source.height(), grid.scale()) pixels
// whose rows are `stride` pixels apart. Returns the part of the buffer written (which reaches
// two logical pixels past `dirty`, whose cells depend on their neighbours).
Rect scale_into_grid(const Surface& source, const Rect& dirty, const PixelGrid& grid,
                     Pixel* destination, int stride);

}  // namespace platform
