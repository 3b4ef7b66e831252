/*
 * Converts a surface to PNG bytes in memory and, for write_png, stores them in a file. An empty
 * vector is the failure signal between the two steps: write_png tests it before opening the path,
 * so a failed encoding does not truncate an existing file.
 */
#include "gdi/png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace platform::gdi {

namespace {

// The surface's 0xAARRGGBB pixels as the R, G, B, A bytes PNG stores.
std::vector<unsigned char> rgba_bytes(const Surface& surface) {
  std::vector<unsigned char> rgba;
  rgba.reserve(static_cast<std::size_t>(surface.width()) * surface.height() * 4);
  for (int y = 0; y < surface.height(); ++y) {
    for (int x = 0; x < surface.width(); ++x) {
      const Pixel p = surface.at(x, y);
      // Shifting picks the bytes by value, so the order does not depend on the machine's
      // endianness: 0xFF102030 becomes 10, 20, 30, FF.
      rgba.insert(rgba.end(),
                  {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                   static_cast<unsigned char>(p), static_cast<unsigned char>(p >> 24)});
    }
  }
  return rgba;
}

}  // namespace

std::vector<unsigned char> encode_png(const Surface& surface) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(surface.width());
  image.height = static_cast<png_uint_32>(surface.height());
  image.format = PNG_FORMAT_RGBA;
  const std::vector<unsigned char> rgba = rgba_bytes(surface);
  const auto stride = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  // Asked once for the size, then to write; libpng frees its own state when either fails.
  png_alloc_size_t size = 0;
  // With a null buffer libpng stores just the needed byte count in `size`.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), stride, nullptr))
    return {};
  std::vector<unsigned char> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), stride, nullptr))
    return {};
  // The second call sets `size` to the bytes really written, so any surplus is cut off.
  out.resize(size);
  return out;
}

bool write_png(const Surface& surface, const std::string& path) {
  const std::vector<unsigned char> bytes = encode_png(surface);
  if (bytes.empty())
    return false;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                       &std::fclose);
  if (!file)
    return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
    return false;
  // release() keeps the deleter from closing the file twice. The result of fclose counts because
  // buffered bytes may fail to reach the disk only then.
  return std::fclose(file.release()) == 0;
}

}  // namespace platform::gdi
