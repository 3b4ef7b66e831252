// Screenshots: the PNG file holds the surface's pixels, with valid checksums, compressed; libpng
// reads it back.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "gdi/png_writer.h"

#include <png.h>

namespace platform::gdi {
namespace {

using Bytes = std::vector<unsigned char>;

// Reads the big-endian integers PNG uses: the bytes 00 00 01 02 give 258. Four bytes must be
// available from `at`.
std::uint32_t be32(const Bytes& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
         (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// The CRC-32 that PNG prescribes, worked out bit by bit: it starts from all ones, takes the low
// bit first and is inverted at the end. Having it here checks the writer's checksums without using
// the writer's code.
std::uint32_t crc(const unsigned char* p, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) {
      c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
  }
  return ~c;
}

// One chunk without its length and CRC, which chunks() has already checked and dropped.
struct Chunk {
  std::string type;
  Bytes data;
};

// Splits the file into chunks, checking each one's CRC.
std::vector<Chunk> chunks(const Bytes& png) {
  std::vector<Chunk> out;
  // Skips the eight-byte signature, which the caller compares itself.
  std::size_t at = 8;
  // A chunk takes at least 12 bytes: length, type and CRC of four each. Fewer left over end the
  // loop and fail the size check after it.
  while (at + 12 <= png.size()) {
    const std::uint32_t length = be32(png, at);
    EXPECT_LE(at + 12 + length, png.size());
    // The CRC covers the type and the data but not the length field, hence the start at + 4 and
    // the size length + 4.
    EXPECT_EQ(crc(&png[at + 4], length + 4), be32(png, at + 8 + length));
    out.push_back({std::string(png.begin() + at + 4, png.begin() + at + 8),
                   Bytes(png.begin() + at + 8, png.begin() + at + 8 + length)});
    at += 12 + length;
  }
  EXPECT_EQ(at, png.size());
  return out;
}

// The file read back by libpng, as a surface.
Surface decode(const Bytes& png) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    ADD_FAILURE() << "libpng cannot read it: " << image.message;
    return {};
  }
  // Set between the two libpng calls: it chooses the layout of the output, and PNG_IMAGE_SIZE
  // depends on it.
  image.format = PNG_FORMAT_RGBA;
  Bytes rgba(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows packed without gaps, which the index arithmetic below relies on.
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    ADD_FAILURE() << "libpng cannot read it: " << image.message;
    return {};
  }
  Surface s(static_cast<int>(image.width), static_cast<int>(image.height));
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) {
      const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * s.width() + x) * 4];
      // From libpng's R, G, B, A bytes to a pixel with alpha on top: 10 20 30 FF becomes
      // 0xFF102030.
      s.set(x, y, Pixel{p[3]} << 24 | Pixel{p[0]} << 16 | Pixel{p[1]} << 8 | p[2]);
    }
  }
  return s;
}

bool same_pixels(const Surface& a, const Surface& b) {
  // Compared first, so that the loops never read outside the smaller surface.
  if (a.width() != b.width() || a.height() != b.height())
    return false;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.at(x, y) != b.at(x, y))
        return false;
    }
  }
  return true;
}

TEST(PngWriter, FileHoldsEveryPixelInOrder) {
  Surface s(3, 2, 0xFF000000u);
  s.set(0, 0, 0xFF102030u);
  // Half transparent: its colour must come back as it is, not multiplied by the alpha.
  s.set(2, 1, 0x80A0B0C0u);
  s.set(1, 1, 0x00FFFFFFu);  // fully transparent keeps its colour too
  const Bytes png = encode_png(s);
  ASSERT_GE(png.size(), 8u);
  EXPECT_EQ(Bytes(png.begin(), png.begin() + 8),
            (Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  const std::vector<Chunk> c = chunks(png);
  ASSERT_GE(c.size(), 3u);
  EXPECT_EQ(c.front().type, "IHDR");
  EXPECT_EQ(be32(c[0].data, 0), 3u);
  EXPECT_EQ(be32(c[0].data, 4), 2u);
  EXPECT_EQ(c[0].data[8], 8);  // bits per channel
  EXPECT_EQ(c[0].data[9], 6);  // RGBA
  EXPECT_EQ(c.back().type, "IEND");
  EXPECT_TRUE(same_pixels(decode(png), s));
}

// A screen is mostly flat colour: it takes a few kilobytes, not four bytes a pixel.
TEST(PngWriter, AScreenRoundTripsAndIsCompressed) {
  Surface s(640, 480, 0xFF008080u);
  for (int y = 100; y < 300; ++y) {
    for (int x = 50; x < 400; ++x) {
      // Diagonal stripes, so that the compressor also meets rows that differ from their
      // neighbours.
      s.set(x, y, (x + y) % 7 == 0 ? 0xFF000000u : 0xFFFFFFFFu);
    }
  }
  const Bytes png = encode_png(s);
  // The limit is 65536 bytes against 1228800 of raw pixels, roughly a nineteenth.
  EXPECT_LT(png.size(), 64u * 1024) << "640 x 480 x 4 bytes is 1.2 MB uncompressed";
  EXPECT_TRUE(same_pixels(decode(png), s));
}

TEST(PngWriter, WritesTheFileOrSaysItCouldNot) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "gdi_png_test";
  std::filesystem::create_directories(dir);
  const Surface s(2, 2);
  EXPECT_TRUE(write_png(s, (dir / "a.png").string()));
  std::ifstream in(dir / "a.png", std::ios::binary);
  // The extra parentheses keep this from being parsed as the declaration of a function.
  const Bytes written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, encode_png(s));
  // The folder "missing" was never created, so the file cannot be opened and the writer must
  // report that.
  EXPECT_FALSE(write_png(s, (dir / "missing" / "a.png").string()));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform::gdi
