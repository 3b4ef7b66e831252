// Bitmaps and icons made from the bytes of .bmp and .ico resources.
#pragma once

#include <span>

#include "gdi/gdi_state.h"

namespace platform::gdi {

// A new bitmap holding the picture; null when the bytes are no picture this platform reads.
HBITMAP bitmap_from_bmp(GdiState& gdi, std::span<const unsigned char> file);
// The shared icon of the resource `key` (made on first use, the same handle after); null when
// the bytes are no icon this platform reads.
HICON shared_icon_from_ico(GdiState& gdi, const void* key, std::span<const unsigned char> file);

}  // namespace platform::gdi
