/*
 * Keeps a window's pixels in client memory as an XImage, converted to the visual's format and
 * enlarged to the display scale, and sends parts of them on demand. update() takes new pixels and
 * rebuilds the image when size or scale changes; put() only reads, so it can repeat for every
 * exposure. The image borrows its bytes from a vector, so the two are always replaced together in
 * resize().
 */
#include "display/x11/window_image.h"

#include <X11/Xutil.h>

#include <bit>
#include <cstring>

#include "display/scale.h"

namespace platform::x11 {

// Only a reference to the visual is kept, so it must outlive this object. No image exists until
// the first update().
WindowImage::WindowImage(::Display* display, const VisualChoice& visual)
    : display_(display), visual_(visual) {}

WindowImage::~WindowImage() {
  resize(0, 0);
}

void WindowImage::resize(int width, int height) {
  if (image_ != nullptr) {
    // XDestroyImage would otherwise free the vector's memory as well.
    image_->data = nullptr;  // the bytes are ours
    XDestroyImage(image_);
    image_ = nullptr;
  }
  words_.clear();
  scaled_.clear();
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
  const std::size_t bytes = static_cast<std::size_t>(image_->bytes_per_line) * height;
  // Rounds up to whole words: three rows of 6 bytes are 18 bytes and need 5 words.
  words_.resize((bytes + sizeof(std::uint32_t) - 1) / sizeof(std::uint32_t));
  image_->data = reinterpret_cast<char*>(words_.data());
}

void WindowImage::update(const Surface& pixels, const Rect& dirty, int scale) {
  Rect part = dirty.intersect(pixels.bounds());
  // A new size or scale invalidates all the kept pixels, so the whole surface is taken and not
  // just the dirty part. A missing image is tried again here too.
  if (pixels.width() * scale != width_ || pixels.height() * scale != height_ || scale != scale_ ||
      image_ == nullptr) {
    scale_ = scale;
    resize(pixels.width() * scale, pixels.height() * scale);
    part = pixels.bounds();
  }
  if (image_ == nullptr || part.empty()) {
    return;
  }
  // Our own layout: the blocks are written straight into the image.
  if (visual_.layout.is_native()) {
    // The stride is wanted in pixels, hence the division by 4 bytes.
    scale_into(pixels, part, scale, words_.data(), image_->bytes_per_line / 4);
    return;
  }
  if (scale == 1) {
    convert(pixels.data(), pixels.width(), part);
    return;
  }
  scaled_.resize(static_cast<std::size_t>(width_) * height_);
  // scale_into() returns the enlarged rectangle, so only that part is converted.
  convert(scaled_.data(), width_, scale_into(pixels, part, scale, scaled_.data(), width_));
}

// Pixel values of another layout for the `part` of `pixels` (rows `stride` pixels apart), which
// has the image's size.
void WindowImage::convert(const Pixel* pixels, int stride, const Rect& part) {
  const PixelLayout& layout = visual_.layout;
  char* bytes = image_->data;
  for (int y = part.top; y < part.bottom; ++y) {
    const Pixel* source = pixels + static_cast<std::size_t>(y) * stride + part.left;
    char* row = bytes + static_cast<std::size_t>(y) * image_->bytes_per_line;
    const std::size_t bytes_per_pixel = layout.bits_per_pixel / 8;
    char* first = row + static_cast<std::size_t>(part.left) * bytes_per_pixel;
    for (int x = 0; x < part.width(); ++x) {
      const std::uint32_t value = layout.value_of(source[x]);
      char* at = first + static_cast<std::size_t>(x) * bytes_per_pixel;
      if (bytes_per_pixel == 4) {
        std::memcpy(at, &value, 4);
      } else {
        // Visuals of 15 and 16 bits hold their pixel value in the low two bytes.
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
  // For a 100 x 80 image and a part of 120 x 100 from the origin, the pixels cover 100 x 80, the
  // right strip is 20 x 100 and the strip below is 100 x 20. The corner belongs to the right strip
  // alone.
  Rect shown = part.intersect(Rect{0, 0, width_, height_});
  if (!shown.empty()) {
    XPutImage(display_, window, gc, image_, shown.left, shown.top, shown.left, shown.top,
              static_cast<unsigned>(shown.width()), static_cast<unsigned>(shown.height()));
  }
  // Right of the pixels, then below them.
  const Rect beyond[] = {part.intersect(Rect{width_, part.top, part.right, part.bottom}),
                         part.intersect(Rect{part.left, height_, width_, part.bottom})};
  for (const Rect& rest : beyond) {
    if (rest.empty()) {
      continue;
    }
    // Changing the shared context's foreground does not affect XPutImage, which ignores it for
    // ZPixmap images.
    XSetForeground(display_, gc, visual_.layout.value_of(kDesktopColour));
    XFillRectangle(display_, window, gc, rest.left, rest.top, static_cast<unsigned>(rest.width()),
                   static_cast<unsigned>(rest.height()));
  }
}

}  // namespace platform::x11
