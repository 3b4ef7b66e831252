// Screenshots: the PNG file holds the surface's pixels, with valid checksums.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "gdi/png_writer.h"

namespace platform::gdi {
namespace {

using Bytes = std::vector<unsigned char>;

std::uint32_t be32(const Bytes& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
         (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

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

struct Chunk {
  std::string type;
  Bytes data;
};

// Splits the file into chunks, checking each one's CRC.
std::vector<Chunk> chunks(const Bytes& png) {
  std::vector<Chunk> out;
  std::size_t at = 8;
  while (at + 12 <= png.size()) {
    const std::uint32_t length = be32(png, at);
    EXPECT_LE(at + 12 + length, png.size());
    EXPECT_EQ(crc(&png[at + 4], length + 4), be32(png, at + 8 + length));
    out.push_back({std::string(png.begin() + at + 4, png.begin() + at + 8),
                   Bytes(png.begin() + at + 8, png.begin() + at + 8 + length)});
    at += 12 + length;
  }
  EXPECT_EQ(at, png.size());
  return out;
}

// The raw scanlines of a zlib stream of stored blocks, its Adler-32 checked.
Bytes inflate_stored(const Bytes& z) {
  Bytes raw;
  std::size_t at = 2;
  for (;;) {
    const bool last = z.at(at) & 1;
    EXPECT_EQ(z[at] & 6, 0);  // stored
    const std::size_t n = z.at(at + 1) | (z.at(at + 2) << 8);
    EXPECT_EQ(n ^ 0xFFFF, std::size_t(z.at(at + 3) | (z.at(at + 4) << 8)));
    raw.insert(raw.end(), z.begin() + at + 5, z.begin() + at + 5 + n);
    at += 5 + n;
    if (last) {
      break;
    }
  }
  std::uint32_t a = 1, b = 0;
  for (unsigned char byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  EXPECT_EQ(be32(z, at), (b << 16) | a);
  return raw;
}

TEST(PngWriter, FileHoldsEveryPixelInOrder) {
  Surface s(3, 2, 0xFF000000u);
  s.set(0, 0, 0xFF102030u);
  s.set(2, 1, 0x80A0B0C0u);
  const Bytes png = encode_png(s);
  ASSERT_GE(png.size(), 8u);
  EXPECT_EQ(Bytes(png.begin(), png.begin() + 8),
            (Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  const std::vector<Chunk> c = chunks(png);
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0].type, "IHDR");
  EXPECT_EQ(be32(c[0].data, 0), 3u);
  EXPECT_EQ(be32(c[0].data, 4), 2u);
  EXPECT_EQ(c[0].data[8], 8);  // bits per channel
  EXPECT_EQ(c[0].data[9], 6);  // RGBA
  EXPECT_EQ(c[1].type, "IDAT");
  EXPECT_EQ(c[2].type, "IEND");
  const Bytes raw = inflate_stored(c[1].data);
  ASSERT_EQ(raw.size(), 2u * (1 + 3 * 4));
  EXPECT_EQ(raw[0], 0);  // no filter
  EXPECT_EQ(Bytes(raw.begin() + 1, raw.begin() + 5), (Bytes{0x10, 0x20, 0x30, 0xFF}));
  EXPECT_EQ(Bytes(raw.end() - 4, raw.end()), (Bytes{0xA0, 0xB0, 0xC0, 0x80}));
}

TEST(PngWriter, LargeSurfacesSpanSeveralBlocks) {
  const Surface s(200, 100, 0xFF445566u);  // 80 100 bytes of scanlines: two stored blocks
  const std::vector<Chunk> c = chunks(encode_png(s));
  ASSERT_EQ(c.size(), 3u);
  const Bytes raw = inflate_stored(c[1].data);
  EXPECT_EQ(raw.size(), 100u * (1 + 200 * 4));
}

TEST(PngWriter, WritesTheFileOrSaysItCouldNot) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "gdi_png_test";
  std::filesystem::create_directories(dir);
  const Surface s(2, 2);
  EXPECT_TRUE(write_png(s, (dir / "a.png").string()));
  std::ifstream in(dir / "a.png", std::ios::binary);
  const Bytes written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, encode_png(s));
  EXPECT_FALSE(write_png(s, (dir / "missing" / "a.png").string()));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform::gdi
