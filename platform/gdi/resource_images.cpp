/*
 * Decodes picture bytes into a Surface and hands it to GdiState, which gives back the handle.
 * Bytes that do not decode, or decode to a size without pixels, yield a null handle before
 * GdiState is asked to create anything.
 */
#include "gdi/resource_images.h"

#include <algorithm>
#include <optional>

#include "gdi/image_decode.h"

namespace platform::gdi {

namespace {

Surface to_surface(const DecodedImage& image) {
  Surface s(image.width, image.height);
  // A pixel count that does not match the size is not copied; the surface then keeps its white
  // fill.
  if (image.pixels.size() == static_cast<std::size_t>(s.width()) * s.height()) {
    std::copy(image.pixels.begin(), image.pixels.end(), s.data());
  }
  return s;
}

}  // namespace

HBITMAP bitmap_from_bmp(GdiState& gdi, std::span<const unsigned char> file) {
  const std::optional<DecodedImage> image = decode_bmp(file);
  if (!image || image->width <= 0 || image->height <= 0) {
    return HBITMAP();
  }
  return gdi.create_bitmap(to_surface(*image));
}

HICON shared_icon_from_ico(GdiState& gdi, const void* key, std::span<const unsigned char> file) {
  // Looked up before decoding, so a repeated key costs no decoding and `file` is not read.
  if (HICON existing = gdi.find_shared_icon(key)) {
    return existing;
  }
  const std::optional<DecodedImage> image = decode_ico(file, 32);
  if (!image || image->width <= 0 || image->height <= 0) {
    return HICON();
  }
  return gdi.shared_icon(key, to_surface(*image));
}

}  // namespace platform::gdi
