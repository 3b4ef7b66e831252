// Saving a surface as a PNG file, for screenshots.
#pragma once

#include <string>

#include "gdi/surface.h"

namespace platform::gdi {

bool write_png(const Surface& surface, const std::string& path);

}  // namespace platform::gdi
