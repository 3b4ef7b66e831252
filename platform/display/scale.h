// Whole-number scale for high-density screens, the part every real back end shares: the user's
// override in RIVERODUZU_SCALE, and presenting logical pixels as N x N blocks.
//
// The window system draws in logical pixels; a back end at scale N sizes its windows N times
// larger, copies each logical pixel into an N x N block of the window's buffer (nearest neighbour,
// so edges stay sharp) and divides input coordinates by N.
#pragma once

#include <optional>
#include <string_view>

#include "gdi/surface.h"

namespace platform {

inline constexpr int kMaxScale = 8;

// The scale a RIVERODUZU_SCALE value names: a whole number from 1 to kMaxScale, nothing else
// (no blanks, signs or fractions).
std::optional<int> parse_scale(std::string_view text);

// The scale RIVERODUZU_SCALE asks for; nothing when it is unset, or when its value is not a scale,
// which is then said once on stderr (prefixed by `program_name`).
std::optional<int> scale_from_environment(const char* program_name);

// Copies the part `dirty` of `source` (clipped to it) into `destination`, a buffer of
// `scale` * source.width() by `scale` * source.height() pixels whose rows are `stride` pixels
// apart, each logical pixel as a `scale` x `scale` block. Returns the part of the buffer written.
Rect scale_into(const Surface& source, const Rect& dirty, int scale, Pixel* destination,
                int stride);

}  // namespace platform
