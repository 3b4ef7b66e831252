/*
 * Copies the window system's pixels into SDL surfaces, either converted into a window's own
 * surface and then shown, or row by row into a new surface of the same format. Both paths hold a
 * scoped lock while they write to SDL's memory and give up if the lock fails.
 */
#include "display/sdl/pixel_transfer.h"

#include <cstring>

namespace platform::sdl {
namespace {

// Our Pixel, read as one 32-bit number: alpha, red, green, blue from the top byte down.
constexpr Uint32 kOurFormat = SDL_PIXELFORMAT_ARGB8888;
constexpr int kOurBytesPerPixel = 4;

class SurfaceLock {
 public:
  // A surface that needs no locking counts as locked, so callers test locked() alone.
  explicit SurfaceLock(SDL_Surface* surface) : surface_(surface) {
    locked_ = !SDL_MUSTLOCK(surface_) || SDL_LockSurface(surface_) == 0;
  }
  ~SurfaceLock() {
    if (locked_ && SDL_MUSTLOCK(surface_)) {
      SDL_UnlockSurface(surface_);
    }
  }
  SurfaceLock(const SurfaceLock&) = delete;
  SurfaceLock& operator=(const SurfaceLock&) = delete;
  bool locked() const { return locked_; }

 private:
  SDL_Surface* surface_;
  bool locked_ = false;
};

}  // namespace

bool show_pixels(SDL_Window* window, const Surface& pixels, const Rect& dirty) {
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (target == nullptr) {
    return false;
  }
  // Clipped to both surfaces, since either may be the smaller; this keeps the copy inside both
  // buffers.
  Rect part = dirty.intersect(pixels.bounds()).intersect(Rect{0, 0, target->w, target->h});
  if (part.empty()) {
    return true;
  }
  {
    // The enclosing block ends the lock before SDL is asked to show the surface.
    SurfaceLock lock(target);
    if (!lock.locked()) {
      return false;
    }
    // The source offset counts pixels but the destination offset counts bytes, because SDL's pitch
    // is the byte length of a row, padding included.
    const Pixel* source =
        pixels.data() + static_cast<std::size_t>(part.top) * pixels.width() + part.left;
    auto* destination = static_cast<Uint8*>(target->pixels) +
                        static_cast<std::size_t>(part.top) * target->pitch +
                        static_cast<std::size_t>(part.left) * target->format->BytesPerPixel;
    if (SDL_ConvertPixels(part.width(), part.height(), kOurFormat, source,
                          pixels.width() * kOurBytesPerPixel, target->format->format, destination,
                          target->pitch) != 0) {
      return false;
    }
  }
  SDL_Rect shown{part.left, part.top, part.width(), part.height()};
  return SDL_UpdateWindowSurfaceRects(window, &shown, 1) == 0;
}

SdlSurfacePtr copy_to_sdl_surface(const Surface& pixels) {
  SdlSurfacePtr copy(
      SDL_CreateRGBSurfaceWithFormat(0, pixels.width(), pixels.height(), 32, kOurFormat));
  if (!copy) {
    return nullptr;
  }
  SurfaceLock lock(copy.get());
  if (!lock.locked()) {
    return nullptr;
  }
  const std::size_t row_bytes = static_cast<std::size_t>(pixels.width()) * kOurBytesPerPixel;
  // Copied by row because the pitch of SDL's surface may be larger than row_bytes.
  for (int y = 0; y < pixels.height(); ++y) {
    std::memcpy(static_cast<Uint8*>(copy->pixels) + static_cast<std::size_t>(y) * copy->pitch,
                pixels.data() + static_cast<std::size_t>(y) * pixels.width(), row_bytes);
  }
  return copy;
}

}  // namespace platform::sdl
