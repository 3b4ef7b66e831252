#include "display/x11/window_image.h"

#include <X11/Xutil.h>

#include <bit>
#include <cstring>

namespace platform::x11 {

WindowImage::WindowImage(::Display* display, const VisualChoice& visual)
    : display_(display), visual_(visual) {}

WindowImage::~WindowImage() {
  resize(0, 0);
}

void WindowImage::resize(int width, int height) {
  if (image_ != nullptr) {
    image_->data = nullptr;  // the bytes are ours
    XDestroyImage(image_);
    image_ = nullptr;
  }
  bytes_.clear();
  width_ = width;
  height_ = height;
  if (width <= 0 || height <= 0) {
    return;
  }
  image_ = XCreateImage(display_, visual_.visual, static_cast<unsigned>(visual_.depth), ZPixmap, 0,
                        nullptr, static_cast<unsigned>(width), static_cast<unsigned>(height),
                        visual_.layout.bits_per_pixel, 0);
  if (image_ == nullptr) {
    return;
  }
  // Values are written in this machine's order; Xlib swaps them for a server that differs.
  image_->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  bytes_.resize(static_cast<std::size_t>(image_->bytes_per_line) * height);
  image_->data = bytes_.data();
}

void WindowImage::update(const Surface& pixels, const Rect& dirty) {
  if (pixels.width() != width_ || pixels.height() != height_ || image_ == nullptr) {
    resize(pixels.width(), pixels.height());
    convert(pixels, pixels.bounds());
    return;
  }
  convert(pixels, dirty.intersect(pixels.bounds()));
}

void WindowImage::convert(const Surface& pixels, const Rect& part) {
  if (image_ == nullptr || part.empty()) {
    return;
  }
  const PixelLayout& layout = visual_.layout;
  for (int y = part.top; y < part.bottom; ++y) {
    const Pixel* source = pixels.data() + static_cast<std::size_t>(y) * pixels.width() + part.left;
    char* row = bytes_.data() + static_cast<std::size_t>(y) * image_->bytes_per_line;
    const std::size_t bytes_per_pixel = layout.bits_per_pixel / 8;
    char* first = row + static_cast<std::size_t>(part.left) * bytes_per_pixel;
    if (layout.is_native()) {
      std::memcpy(first, source, static_cast<std::size_t>(part.width()) * 4);
      continue;
    }
    for (int x = 0; x < part.width(); ++x) {
      const std::uint32_t value = layout.value_of(source[x]);
      char* at = first + static_cast<std::size_t>(x) * bytes_per_pixel;
      if (bytes_per_pixel == 4) {
        std::memcpy(at, &value, 4);
      } else {
        const auto narrow = static_cast<std::uint16_t>(value);
        std::memcpy(at, &narrow, 2);
      }
    }
  }
}

void WindowImage::put(::Window window, GC gc, const Rect& part) const {
  if (image_ == nullptr) {
    return;
  }
  Rect shown = part.intersect(Rect{0, 0, width_, height_});
  if (shown.empty()) {
    return;
  }
  XPutImage(display_, window, gc, image_, shown.left, shown.top, shown.left, shown.top,
            static_cast<unsigned>(shown.width()), static_cast<unsigned>(shown.height()));
}

}  // namespace platform::x11
