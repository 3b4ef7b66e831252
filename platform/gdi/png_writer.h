// Saves a surface as a PNG file (8-bit RGBA, uncompressed deflate blocks), for screenshots.
#pragma once

#include <string>
#include <vector>

#include "gdi/surface.h"

namespace platform::gdi {

// The PNG file's bytes for `surface`.
std::vector<unsigned char> encode_png(const Surface& surface);
// Writes encode_png(surface) to `path`; false when the file cannot be written in full.
bool write_png(const Surface& surface, const std::string& path);

}  // namespace platform::gdi
