// A window's last presented pixels, kept in the visual's own format and at the window's scale (each
// logical pixel an N x N block) so that the X server can be given any part of them again (after an
// Expose) without asking the window system to paint. The one place where our pixels become X
// pixels.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

#include "display/x11/visual.h"
#include "gdi/surface.h"

namespace platform::x11 {

class WindowImage {
 public:
  WindowImage(::Display* display, const VisualChoice& visual);
  ~WindowImage();
  WindowImage(const WindowImage&) = delete;
  WindowImage& operator=(const WindowImage&) = delete;

  bool empty() const { return image_ == nullptr; }
  // The whole image, in device pixels.
  Rect bounds() const { return Rect{0, 0, width_, height_}; }

  // Takes the `dirty` part of `pixels` (the whole window when its size or scale changed), each
  // pixel as a `scale` x `scale` block.
  void update(const Surface& pixels, const Rect& dirty, int scale);
  // Sends the `part` of the kept pixels to the window, in device pixels. What of the part lies
  // beyond them (a window manager made the window larger than the window system's) is filled with
  // the desktop's colour, kDesktopColour.
  void put(::Window window, GC gc, const Rect& part) const;

  // The classic desktop's colour, 0xAARRGGBB.
  static constexpr std::uint32_t kDesktopColour = 0xFF008080;

 private:
  void resize(int width, int height);
  void convert(const Pixel* pixels, int stride, const Rect& part);

  ::Display* display_;
  const VisualChoice& visual_;
  std::vector<std::uint32_t> words_;  // the image's bytes, aligned for whole pixels
  std::vector<Pixel> scaled_;         // our pixels at scale, for a visual that needs converting
  int scale_ = 1;
  XImage* image_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace platform::x11
