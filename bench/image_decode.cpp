// Decoding speed of the picture formats: a button face is decoded at every paint of a button.
#include "gdi/image_decode.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Builds BMP and ICO files in memory and times their decoding. The put function appends a number
// low byte first, so 40 in 4 bytes becomes 28 00 00 00. On top of it, dib makes the header, colour
// table and pixels that both formats share, and bmp and ico prefix their own file headers. Each
// file is built once, before the timed loop.
void put(Bytes& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.push_back((value >> (8 * i)) & 0xFF);
  }
}

// A bottom-up image with a full colour table at 8 bits or less; the pixels are a pattern.
Bytes dib(int width, int height, int bits, int height_factor, std::size_t mask_bytes) {
  const std::uint32_t colours = bits <= 8 ? 1u << bits : 0;
  // Rows are padded to whole 4-byte units: 24 pixels at 4 bits are 96 bits, or 12 bytes.
  const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  Bytes out;
  put(out, 40, 4);
  put(out, width, 4);
  // An icon's header counts the colour rows and the mask rows together, so a side of 32 is written
  // as 64; the pixel loop below still uses the plain height.
  put(out, height * height_factor, 4);
  put(out, 1, 2);
  put(out, bits, 2);
  for (int i = 0; i < 6; ++i) {
    put(out, 0, 4);
  }
  for (std::uint32_t i = 0; i < colours; ++i) {
    put(out, i * 0x010203u, 4);
  }
  for (std::size_t i = 0; i < stride * height + mask_bytes; ++i) {
    out.push_back(static_cast<unsigned char>(i * 37));
  }
  return out;
}

Bytes bmp(int width, int height, int bits) {
  const Bytes info = dib(width, height, bits, 1, 0);
  const std::uint32_t colours = bits <= 8 ? 1u << bits : 0;
  Bytes out = {'B', 'M'};
  put(out, 14 + info.size(), 4);
  put(out, 0, 4);
  // The pixels start after both headers and the colour table: 14 + 40 + 64 = 118 at 4 bits, 54 at
  // 24 bits.
  put(out, 14 + 40 + 4 * colours, 4);
  out.insert(out.end(), info.begin(), info.end());
  return out;
}

Bytes ico(int side, int bits) {
  // The mask has one bit per pixel in padded rows: 4 * 32 = 128 bytes for a side of 32.
  const Bytes image =
      dib(side, side, bits, 2, static_cast<std::size_t>((side + 31) / 32 * 4) * side);
  Bytes out;
  put(out, 0, 2);
  put(out, 1, 2);
  put(out, 1, 2);
  put(out, 0, 4);
  put(out, 1, 2);
  put(out, bits, 2);
  put(out, image.size(), 4);
  // The image follows the 6-byte directory header and its single 16-byte entry.
  put(out, 22, 4);
  out.insert(out.end(), image.begin(), image.end());
  return out;
}

void BM_DecodeBmp(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const Bytes file = bmp(width, height, static_cast<int>(state.range(2)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(platform::gdi::decode_bmp(file));
  }
  state.SetItemsProcessed(state.iterations() * width * height);
}
// A button face; a large true-colour picture; a large 4-bit one.
BENCHMARK(BM_DecodeBmp)->Args({24, 22, 4})->Args({1024, 768, 24})->Args({1024, 768, 4});

void BM_DecodeIco(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const Bytes file = ico(side, static_cast<int>(state.range(1)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(platform::gdi::decode_ico(file));
  }
  state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_DecodeIco)->Args({32, 4})->Args({256, 32});

}  // namespace

BENCHMARK_MAIN();
