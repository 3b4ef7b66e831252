// Feeds arbitrary bytes to the BMP and ICO decoders. Beyond not crashing, a decoded picture must
// hold exactly width * height pixels within the size limit.
#include "gdi/image_decode.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

void check(const std::optional<platform::gdi::DecodedImage>& image) {
  if (!image) {
    return;
  }
  const bool sane = image->width > 0 && image->height > 0 &&
                    image->width <= platform::gdi::kMaxImageSide &&
                    image->height <= platform::gdi::kMaxImageSide &&
                    image->pixels.size() == static_cast<std::size_t>(image->width) * image->height;
  if (!sane) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const unsigned char> bytes(data, size);
  check(platform::gdi::decode_bmp(bytes));
  // The first byte picks the preferred icon size, so ranking is exercised too.
  check(platform::gdi::decode_ico(bytes, size > 0 ? data[0] : 32));
  return 0;
}
