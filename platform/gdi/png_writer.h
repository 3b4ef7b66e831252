// Saves a surface as a PNG file (8-bit RGBA, compressed by libpng), for screenshots.
#pragma once

#include <string>
#include <vector>

#include "gdi/surface.h"

namespace platform::gdi {

// The PNG file's bytes for `surface`; empty when libpng could not make them.
std::vector<unsigned char> encode_png(const Surface& surface);
// Writes encode_png(surface) to `path`; false when the file cannot be written in full.
bool write_png(const Surface& surface, const std::string& path);

}  // namespace platform::gdi
