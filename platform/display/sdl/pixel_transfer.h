// Moving the window system's 0xAARRGGBB pixels into SDL.
#pragma once

#include <SDL.h>

#include <memory>

#include "gdi/surface.h"

namespace platform::sdl {

struct SdlSurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SdlSurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

// Copies the `dirty` part of `pixels` into the window's surface, in whatever pixel format the
// window has, and shows that part. Returns false with SDL's error set when SDL fails.
bool show_pixels(SDL_Window* window, const Surface& pixels, const Rect& dirty);

// An SDL surface holding a copy of `pixels` (for an icon); nullptr with SDL's error set on failure.
SdlSurfacePtr copy_to_sdl_surface(const Surface& pixels);

}  // namespace platform::sdl
