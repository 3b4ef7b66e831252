// BMP and ICO decoding, checked on small files built byte by byte.
#include "gdi/image_decode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using platform::gdi::decode_bmp;
using platform::gdi::decode_ico;
using platform::gdi::DecodedImage;
using Bytes = std::vector<unsigned char>;
using Pixels = std::vector<std::uint32_t>;

// Builds BMP and ICO files in memory, field by field, and checks that the decoders return exact
// pixels or refuse the input. A Dib describes one bitmap; its header and colour table become bytes
// first, then a file header is put in front for a BMP, or a mask is added and a directory put in
// front for an ICO. Most malformed cases change one field or length of a file that a separate test
// shows to decode. Expected pixels are 0xAARRGGBB with the top row first, whatever order the file
// stores.
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kTeal = 0xFF008080;
// Its three colour bytes all differ, so a swapped or shifted channel cannot go unnoticed.
constexpr std::uint32_t kOdd = 0xFF123456;

// Writes the low byte first and drops anything above 16 bits: 0x1234 becomes 34 12.
void put16(Bytes& out, std::uint32_t value) {
  out.push_back(value & 0xFF);
  out.push_back((value >> 8) & 0xFF);
}

void put32(Bytes& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// Overwrites four bytes in place, low byte first. The checked access throws on an offset past the
// end, so a wrong offset fails the test and does not damage memory.
void set32(Bytes& out, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    out.at(offset + i) = (value >> (8 * i)) & 0xFF;
  }
}

// The parts of a device-independent bitmap, written out in file order.
struct Dib {
  // Chooses the layout: 12 gives 16-bit sizes and three-byte colours, and other values give the
  // 40-byte field order, padded with zeros up to the stated size.
  std::uint32_t header_size = 40;
  std::int32_t width = 0;
  // Positive means the bottom row is stored first, negative means the top row is.
  std::int32_t height = 0;
  int bits = 0;
  // 0 is plain pixels and 3 is bit fields, which need the masks below. It is not written for a
  // 12-byte header.
  std::uint32_t compression = 0;
  // 0 stands for the full table of the depth, for example 16 colours at 4 bits.
  std::uint32_t colours_used = 0;
  // Written straight after the first 40 bytes: behind a 40-byte header, but inside a 108-byte one.
  std::vector<std::uint32_t> masks{};    // red, green, blue bit fields
  std::vector<std::uint32_t> palette{};  // 0xRRGGBB
  // Whoever fills this must pad each row to a multiple of four bytes; nothing here adds the
  // padding.
  Bytes pixels{};                        // rows as stored, padded
};

// Gives everything that stands before the pixels, so its length also tells callers where the
// pixels start.
Bytes header_and_palette(const Dib& dib) {
  Bytes out;
  put32(out, dib.header_size);
  if (dib.header_size == 12) {
    put16(out, dib.width);
    put16(out, dib.height);
    put16(out, 1);
    put16(out, dib.bits);
  } else {
    put32(out, dib.width);
    put32(out, dib.height);
    put16(out, 1);
    put16(out, dib.bits);
    put32(out, dib.compression);
    put32(out, static_cast<std::uint32_t>(dib.pixels.size()));
    put32(out, 2835);
    put32(out, 2835);
    put32(out, dib.colours_used);
    put32(out, 0);
    for (std::uint32_t mask : dib.masks) {
      put32(out, mask);
    }
    // With 108 declared and three masks, 52 bytes grow to 108. With 40 declared, the 52 bytes
    // stay, because cutting back to the header size would lose the masks.
    out.resize(std::max<std::size_t>(out.size(), dib.header_size));
  }
  for (std::uint32_t colour : dib.palette) {
    // Colours are stored blue first: 0x123456 becomes 56 34 12, plus a zero byte unless the header
    // is the 12-byte one.
    out.push_back(colour & 0xFF);
    out.push_back((colour >> 8) & 0xFF);
    out.push_back((colour >> 16) & 0xFF);
    if (dib.header_size != 12) {
      out.push_back(0);
    }
  }
  return out;
}

// The file header takes 14 bytes: magic, total size, four zero bytes, and at byte 10 the pixel
// offset. With a 40-byte header and 16 colours the pixels start at 14 + 40 + 64 = 118.
Bytes bmp_file(const Dib& dib) {
  const Bytes info = header_and_palette(dib);
  Bytes out = {'B', 'M'};
  put32(out, static_cast<std::uint32_t>(14 + info.size() + dib.pixels.size()));
  put32(out, 0);
  put32(out, static_cast<std::uint32_t>(14 + info.size()));
  out.insert(out.end(), info.begin(), info.end());
  out.insert(out.end(), dib.pixels.begin(), dib.pixels.end());
  return out;
}

// One icon image: the DIB with its height doubled, its colour rows, then the AND mask rows.
Bytes icon_image(Dib dib, const Bytes& mask) {
  // The stored height counts the colour rows and the mask rows together. The Dib is a copy, so the
  // caller's height stays as it was.
  dib.height *= 2;
  Bytes out = header_and_palette(dib);
  out.insert(out.end(), dib.pixels.begin(), dib.pixels.end());
  out.insert(out.end(), mask.begin(), mask.end());
  return out;
}

Bytes ico_file(const std::vector<Bytes>& images) {
  Bytes out;
  put16(out, 0);
  put16(out, 1);
  put16(out, static_cast<std::uint32_t>(images.size()));
  // Image data starts after the 6-byte directory header and 16 bytes per entry: at 54 for three
  // images. Each entry then moves the offset on by its image's size, so both loops must go through
  // the images in the same order.
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (const Bytes& image : images) {
    put32(out, 0);  // width, height, colour count, reserved: the decoder reads the DIB's own
    put16(out, 1);
    // The entry's bit count is left at 0, so the depth can be learned only from the image's own
    // header.
    put16(out, 0);
    put32(out, static_cast<std::uint32_t>(image.size()));
    put32(out, offset);
    offset += static_cast<std::uint32_t>(image.size());
  }
  for (const Bytes& image : images) {
    out.insert(out.end(), image.begin(), image.end());
  }
  return out;
}

// The drop must not exceed the size: the unsigned subtraction would wrap to a huge length.
Bytes truncated(Bytes bytes, std::size_t drop) {
  bytes.resize(bytes.size() - drop);
  return bytes;
}

// Works on its own copy, so one good file can serve many cases.
Bytes patched32(Bytes bytes, std::size_t offset, std::uint32_t value) {
  set32(bytes, offset, value);
  return bytes;
}

std::vector<std::uint32_t> sixteen_colours() {
  // The unnamed entries are grey, which no expected pixel uses, so reading a wrong index shows up.
  std::vector<std::uint32_t> palette(16, 0x808080);
  palette[1] = 0xFF0000;
  palette[2] = 0x00FF00;
  palette[3] = 0x0000FF;
  palette[6] = 0x008080;
  palette[15] = 0xFFFFFF;
  return palette;
}

// ---- well-formed bitmaps -----------------------------------------------------------------------

struct BitmapCase {
  // Becomes part of the GoogleTest name, so it must be unique in its table and hold no spaces or
  // punctuation.
  std::string name;
  Dib dib;
  int width;
  // The expected height is kept apart from the Dib's because that one may be negative: -2 decodes
  // to 2 rows.
  int height;
  Pixels pixels;  // top row first
};

// Indices are read from the high bits down: 0xF6, 0x10 at 4 bits is 15, 6, 1, so white, teal, red.
// Rows fill four bytes, so 9 pixels at 1 bit take 4 bytes and not 2. Bit fields are scaled to 8
// bits: a full 5-bit field of 0x1F gives 0xFF, and the 25-bit field under 0xFFFFFF80 is reduced to
// 8. In the latter case the pixel 0x0000007F has no red but full green and blue, hence 0xFF00FFFF.
std::vector<BitmapCase> bitmap_cases() {
  return {
      {"OneBitBottomUpAcrossAByte",
       {.width = 9,
        .height = 2,
        .bits = 1,
        .palette = {0xFF0000, 0x0000FF},
        .pixels = {0xFF, 0x80, 0, 0,    // bottom row: all blue
                   0x55, 0x00, 0, 0}},  // top row: red, blue, red, ...
       9,
       2,
       {kRed, kBlue, kRed, kBlue, kRed, kBlue, kRed, kBlue, kRed,  //
        kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue}},
      {"FourBitBottomUp",
       {.width = 3,
        .height = 2,
        .bits = 4,
        .palette = sixteen_colours(),
        .pixels = {0x12, 0x30, 0, 0,    // bottom row
                   0xF6, 0x10, 0, 0}},  // top row
       3,
       2,
       {kWhite, kTeal, kRed, kRed, kGreen, kBlue}},
      {"EightBitTopDownShortPalette",
       {.width = 3,
        .height = -2,
        .bits = 8,
        .colours_used = 3,
        .palette = {0x000000, 0x123456, 0xFFFFFF},
        .pixels = {2, 1, 0, 0, 0, 0, 2, 0}},
       3,
       2,
       {kWhite, kOdd, kBlack, kBlack, kBlack, kWhite}},
      {"IndexPastTheColourTableIsBlack",
       {.width = 2,
        .height = 1,
        .bits = 4,
        .colours_used = 2,
        .palette = {0xFF0000, 0x00FF00},
        .pixels = {0x17, 0, 0, 0}},
       2,
       1,
       {kGreen, kBlack}},
      {"TwentyFourBitPaddedRows",
       {.width = 3, .height = 2, .bits = 24, .pixels = {0x56, 0x34, 0x12, 0,    0,    0, 0xFF,
                                                        0xFF, 0xFF, 0xEE, 0xEE, 0xEE,  // bottom
                                                        0,    0,    0xFF, 0,    0xFF, 0, 0xFF,
                                                        0,    0,    0xEE, 0xEE, 0xEE}},  // top
       3,
       2,
       {kRed, kGreen, kBlue, kOdd, kBlack, kWhite}},
      {"ThirtyTwoBitTopDownIgnoresFourthByte",
       {.width = 2, .height = -1, .bits = 32, .pixels = {0x56, 0x34, 0x12, 0x00, 0, 0, 0xFF, 0x7F}},
       2,
       1,
       {kOdd, kRed}},
      {"ThirtyTwoBitFieldsAfterInfoHeader",
       {.width = 2,
        .height = 1,
        .bits = 32,
        .compression = 3,
        .masks = {0x000000FF, 0x0000FF00, 0x00FF0000},
        .pixels = {0x12, 0x34, 0x56, 0, 0xFF, 0, 0, 0}},
       2,
       1,
       {kOdd, kRed}},
      {"ThirtyTwoBitFieldsNarrowFieldsScaleUp",
       {.width = 2,
        .height = 1,
        .bits = 32,
        .compression = 3,
        .masks = {0x7C00, 0x03E0, 0x001F},
        .pixels = {0x00, 0x7C, 0, 0, 0x1F, 0x00, 0, 0}},
       2,
       1,
       {kRed, kBlue}},
      {"ThirtyTwoBitFieldsWideFieldScalesDown",
       {.width = 2,
        .height = 1,
        .bits = 32,
        .compression = 3,
        .masks = {0xFFFFFF80, 0x70, 0x0F},
        .pixels = {0x80, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0}},
       2,
       1,
       {kRed, 0xFF00FFFF}},
      {"VersionFourHeaderHoldsTheMasks",
       {.header_size = 108,
        .width = 1,
        .height = 1,
        .bits = 32,
        .compression = 3,
        .masks = {0xFF000000, 0x00FF0000, 0x0000FF00},
        .pixels = {0x00, 0x56, 0x34, 0x12}},
       1,
       1,
       {kOdd}},
      {"VersionFiveHeaderWithPalette",
       {.header_size = 124,
        .width = 2,
        .height = 1,
        .bits = 4,
        .palette = sixteen_colours(),
        .pixels = {0x36, 0, 0, 0}},
       2,
       1,
       {kBlue, kTeal}},
      {"CoreHeaderThreeByteColours",
       {.header_size = 12,
        .width = 2,
        .height = 2,
        .bits = 1,
        .palette = {0x123456, 0xFFFFFF},
        .pixels = {0x40, 0, 0, 0, 0x80, 0, 0, 0}},
       2,
       2,
       {kWhite, kOdd, kOdd, kWhite}},
  };
}

// GoogleTest finds this through the argument's namespace and prints the name on failure; otherwise
// it would dump the raw bytes of the struct.
void PrintTo(const BitmapCase& c, std::ostream* os) {
  *os << c.name;
}

class BitmapDecodes : public testing::TestWithParam<BitmapCase> {};

TEST_P(BitmapDecodes, GivesExactPixelsTopRowFirst) {
  const BitmapCase& c = GetParam();
  const std::optional<DecodedImage> image = decode_bmp(bmp_file(c.dib));
  // Has to stop the test here, since the lines below dereference the optional.
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, c.width);
  EXPECT_EQ(image->height, c.height);
  // Comparing whole vectors checks the pixel count as well as the values.
  EXPECT_EQ(image->pixels, c.pixels);
}

INSTANTIATE_TEST_SUITE_P(Bmp, BitmapDecodes, testing::ValuesIn(bitmap_cases()),
                         [](const auto& info) { return info.param.name; });

TEST(BitmapDecode, PixelsAreReadFromTheFileHeaderOffset) {
  Dib dib{.width = 1, .height = 1, .bits = 24, .pixels = {0, 0, 0, 0}};
  Bytes file = bmp_file(dib);
  // One 24-bit pixel takes 3 bytes plus 1 of padding, so the file is 58 bytes long and its pixels
  // begin at 54.
  const std::size_t old_offset = file.size() - 4;
  // Pixels now begin at 58. A decoder that went straight on from the header would read AA BB CC as
  // the colour and miss the blue.
  file.insert(file.begin() + old_offset, {0xAA, 0xBB, 0xCC, 0xDD});  // a gap before the pixels
  file[file.size() - 4] = 0xFF;                                      // blue
  // Byte 10 of the file header holds the pixel offset, which has to follow the move.
  set32(file, 10, static_cast<std::uint32_t>(old_offset + 4));
  const auto image = decode_bmp(file);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->pixels, Pixels{kBlue});
}

// ---- malformed bitmaps ---------------------------------------------------------------------

struct MalformedCase {
  std::string name;
  // The complete input, for either decoder; the BMP and ICO tables share this type.
  Bytes file;
};

void PrintTo(const MalformedCase& c, std::ostream* os) {
  *os << c.name;
}

// Its file has the colour table at bytes 54 to 117 and two 4-byte pixel rows at 118 to 125, 126
// bytes in all. The cut points and offsets in the malformed table rely on this layout.
Dib small_four_bit() {
  return {.width = 3,
          .height = 2,
          .bits = 4,
          .palette = sixteen_colours(),
          .pixels = {0x12, 0x30, 0, 0, 0xF6, 0x10, 0, 0}};
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything.
Dib with(Dib dib, void (*change)(Dib&)) {
  change(dib);
  return dib;
}

// Each entry is meant to fail for one reason. The most negative height has no positive 32-bit
// counterpart, so negating it would overflow. 16385 is one over the size limit, while 16384 by
// 16384 is within it and must fail because 8192 bytes per row times 16384 rows are not there. The
// pixel offset 0xFFFFFFF0 would wrap if a length were added to it in 32 bits.
std::vector<MalformedCase> malformed_bitmaps() {
  const Bytes good = bmp_file(small_four_bit());
  // Where the info header starts; from there the width is at 4, the height at 8 and the planes at
  // 12.
  const std::size_t info = 14;
  return {
      {"Empty", {}},
      {"ShorterThanFileHeader", Bytes(good.begin(), good.begin() + 13)},
      {"WrongMagic",
       [&] {
         // The lambda runs at once and edits a copy, leaving the shared good file intact for the
         // entries after it.
         Bytes b = good;
         b[1] = 'N';
         return b;
       }()},
      {"TruncatedInfoHeader", Bytes(good.begin(), good.begin() + 14 + 30)},
      {"UnknownHeaderSize", patched32(good, info, 41)},
      {"ZeroPlanes",
       [&] {
         Bytes b = good;
         b[info + 12] = 0;
         return b;
       }()},
      {"ZeroWidth", patched32(good, info + 4, 0)},
      {"NegativeWidth", patched32(good, info + 4, 0xFFFFFFFF)},
      {"ZeroHeight", patched32(good, info + 8, 0)},
      {"MostNegativeHeight", patched32(good, info + 8, 0x80000000)},
      {"WidthOverLimit", patched32(good, info + 4, 16385)},
      {"TopDownHeightOverLimit", patched32(good, info + 8, static_cast<std::uint32_t>(-16385))},
      {"HugeButDataMissing", patched32(patched32(good, info + 4, 16384), info + 8, 16384)},
      {"SixteenBits", bmp_file(with(small_four_bit(), [](Dib& d) { d.bits = 16; }))},
      {"TwoBits", bmp_file(with(small_four_bit(), [](Dib& d) { d.bits = 2; }))},
      {"RunLengthCompressed", bmp_file(with(small_four_bit(), [](Dib& d) { d.compression = 2; }))},
      {"BitFieldsAtTwentyFourBits", bmp_file(Dib{.width = 1,
                                                 .height = 1,
                                                 .bits = 24,
                                                 .compression = 3,
                                                 .masks = {0xFF0000, 0xFF00, 0xFF},
                                                 .pixels = {0, 0, 0, 0}})},
      {"BitFieldsZeroMask", bmp_file(Dib{.width = 1,
                                         .height = 1,
                                         .bits = 32,
                                         .compression = 3,
                                         .masks = {0xFF0000, 0, 0xFF},
                                         .pixels = {0, 0, 0, 0}})},
      {"BitFieldsSplitMask", bmp_file(Dib{.width = 1,
                                          .height = 1,
                                          .bits = 32,
                                          .compression = 3,
                                          .masks = {0xF0F000, 0xFF00, 0xFF},
                                          .pixels = {0, 0, 0, 0}})},
      {"BitFieldsMasksMissing",
       bmp_file(Dib{.width = 1, .height = 1, .bits = 32, .compression = 3})},
      {"MoreColoursThanTheDepthAllows",
       bmp_file(with(small_four_bit(), [](Dib& d) { d.colours_used = 17; }))},
      {"ColourTableCutShort", Bytes(good.begin(), good.begin() + (14 + 40 + 32))},
      {"ColourTableRunsPastTheEnd",
       [&] {
         // Keeps one of the 16 colours and points the pixel offset at byte 58. All 8 pixel bytes
         // are present, so only a check that the table's end at 118 lies within the 66-byte file
         // can refuse this.
         Bytes b(good.begin(), good.begin() + 14 + 40 + 4);  // pixels laid over the table
         b.insert(b.end(), {0x12, 0x30, 0, 0, 0xF6, 0x10, 0, 0});
         set32(b, 10, 14 + 40 + 4);
         return b;
       }()},
      {"PixelOffsetBeyondTheFile",
       patched32(good, 10, static_cast<std::uint32_t>(good.size() + 1))},
      {"PixelOffsetFarBeyondTheFile", patched32(good, 10, 0xFFFFFFF0)},
      {"PixelOffsetInsideTheHeader", patched32(good, 10, 20)},
      {"PixelsOneByteShort", truncated(good, 1)},
  };
}

class MalformedBitmap : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedBitmap, IsRefused) {
  EXPECT_FALSE(decode_bmp(GetParam().file).has_value());
}

INSTANTIATE_TEST_SUITE_P(Bmp, MalformedBitmap, testing::ValuesIn(malformed_bitmaps()),
                         [](const auto& info) { return info.param.name; });

// Guards the table above: if the base file itself stopped decoding, the cases made from it would
// be refused for the wrong reason and still pass.
TEST(BitmapDecode, TheUnchangedFixtureOfTheMalformedTableDecodes) {
  EXPECT_TRUE(decode_bmp(bmp_file(small_four_bit())).has_value());
}

// ---- icons ---------------------------------------------------------------------------------

// A 2 x 2 icon image at 4 bits: red, green over blue, white; its mask clears the top-right.
Bytes four_bit_icon_image() {
  // Bottom row first: 0x3F is blue and white, then 0x12 is red and green.
  const Dib dib{.width = 2,
                .height = 2,
                .bits = 4,
                .palette = sixteen_colours(),
                .pixels = {0x3F, 0, 0, 0, 0x12, 0, 0, 0}};
  // Mask rows are stored bottom up as well, so the second one is the top row; 0x40 sets its second
  // bit, the right pixel.
  return icon_image(dib, {0x00, 0, 0, 0, 0x40, 0, 0, 0});
}

// A square icon image of the given side at 1 bit, all of it the one colour, nothing masked.
Bytes plain_icon_image(int side, std::uint32_t colour, int bits = 1) {
  Dib dib{.width = side, .height = side, .bits = bits};
  // Rounds the row up to whole 32-bit units: 32 pixels at 4 bits give 159 / 32 * 4 = 16 bytes, and
  // 16 pixels at 1 bit give 47 / 32 * 4 = 4.
  const std::size_t stride = (static_cast<std::size_t>(side) * bits + 31) / 32 * 4;
  if (bits == 1) {
    // The pixels are all zero and so pick entry 0, which must hold the wanted colour.
    dib.palette = {colour, 0};
  } else {
    dib.palette = std::vector<std::uint32_t>(16, colour);
  }
  dib.pixels.assign(stride * side, 0);
  // The mask has 1 bit per pixel whatever the colour depth, so its row size is worked out
  // separately: 8 bytes for a side of 48.
  return icon_image(dib, Bytes(static_cast<std::size_t>((side + 31) / 32 * 4) * side, 0));
}

TEST(IconDecode, MaskSetMeansTransparentColourKept) {
  const auto image = decode_ico(ico_file({four_bit_icon_image()}));
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 2);
  EXPECT_EQ(image->height, 2);
  // Masking clears only the alpha byte: the green pixel becomes 0x0000FF00, not zero.
  EXPECT_EQ(image->pixels, (Pixels{kRed, kGreen & 0x00FFFFFF, kBlue, kWhite}));
}

TEST(IconDecode, EachDepthKeepsItsColoursAndMask) {
  struct Case {
    std::string name;
    Dib dib;
    Pixels expected;
  };
  const Bytes mask = {0x80, 0, 0, 0};  // the one row: first pixel transparent
  // Alpha comes from the mask alone: in the 32-bit case the second pixel's fourth byte is 0x80,
  // yet opaque white is expected. The first pixel's colour bits must survive at each depth, with
  // alpha 0.
  const std::vector<Case> cases = {
      {"1 bit",
       {.width = 2,
        .height = 1,
        .bits = 1,
        .palette = {0x123456, 0xFF0000},
        .pixels = {0x40, 0, 0, 0}},
       {kOdd & 0x00FFFFFF, kRed}},
      {"8 bit",
       {.width = 2,
        .height = 1,
        .bits = 8,
        .colours_used = 2,
        .palette = {0x123456, 0x0000FF},
        .pixels = {1, 0, 0, 0}},
       {kBlue & 0x00FFFFFF, kOdd}},
      {"24 bit",
       {.width = 2, .height = 1, .bits = 24, .pixels = {0, 0, 0xFF, 0x56, 0x34, 0x12, 0, 0}},
       {kRed & 0x00FFFFFF, kOdd}},
      {"32 bit",
       {.width = 2, .height = 1, .bits = 32, .pixels = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x80}},
       {0, kWhite}},
      {"32 bit-field",
       {.width = 2,
        .height = 1,
        .bits = 32,
        .compression = 3,
        .masks = {0xFF, 0xFF00, 0xFF0000},
        .pixels = {0, 0, 0, 0, 0x12, 0x34, 0x56, 0}},
       {0, kOdd}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto image = decode_ico(ico_file({icon_image(c.dib, mask)}));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->pixels, c.expected);
  }
}

TEST(IconDecode, PicksTheEntryNearestThePreferredSize) {
  // Stored as 16, 48, 32, so neither the first entry nor file order gives the right answers, and
  // each size has a colour that identifies it.
  const Bytes file = ico_file({plain_icon_image(16, 0xFF0000), plain_icon_image(48, 0x0000FF),
                               plain_icon_image(32, 0x00FF00)});
  struct Case {
    int preferred;
    int side;
    std::uint32_t colour;
  };
  // An exact size wins, and otherwise the nearest. 24 lies midway between 16 and 32, and 40 midway
  // between 32 and 48; both ties go to the larger. 8 and 256 fall outside the range and get the
  // smallest and the largest.
  for (const Case c : {Case{32, 32, kGreen}, Case{16, 16, kRed}, Case{8, 16, kRed},
                       Case{24, 32, kGreen}, Case{40, 48, kBlue}, Case{256, 48, kBlue}}) {
    SCOPED_TRACE(c.preferred);
    const auto image = decode_ico(file, c.preferred);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, c.side);
    EXPECT_EQ(image->pixels.front(), c.colour);
  }
}

TEST(IconDecode, PrefersMoreColoursAtTheSameSize) {
  const Bytes file =
      ico_file({plain_icon_image(32, 0xFF0000, 1), plain_icon_image(32, 0x0000FF, 4)});
  // Both entries are 32 wide, so depth decides: the 4-bit image wins although it comes second.
  const auto image = decode_ico(file, 32);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->pixels.front(), kBlue);
}

TEST(IconDecode, SkipsUnusableEntriesForAUsableOne) {
  const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0};
  // This entry matches the preferred 32 exactly but lacks the last byte of its mask, so the
  // decoder has to move on to a worse size that is complete.
  const Bytes cut = truncated(plain_icon_image(32, 0xFF0000), 1);
  const auto image = decode_ico(ico_file({png, cut, plain_icon_image(16, 0x0000FF)}), 32);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 16);
  EXPECT_EQ(image->pixels.front(), kBlue);
}

std::vector<MalformedCase> malformed_icons() {
  // 142 bytes: 6 of directory header, 16 of entry, 104 of DIB header and colours, 8 of pixels and
  // 8 of mask.
  const Bytes good = ico_file({four_bit_icon_image()});
  // Within the entry, the image size is at 8 and its offset at 12. The wrap-around case adds
  // 0xFFFFFFF0 and 0x20, which is 0x10 in 32 bits and would look as if it were inside the file.
  const std::size_t entry = 6;
  // The image's own header. Its height at 8 is the doubled one, so a height of 1 leaves no whole
  // row after halving, and the limit is passed with 2 * 16385.
  const std::size_t dib = 6 + 16;
  return {
      {"Empty", {}},
      {"ShorterThanDirectory", Bytes(good.begin(), good.begin() + 5)},
      {"ReservedNotZero",
       [&] {
         Bytes b = good;
         b[0] = 1;
         return b;
       }()},
      {"CursorNotIcon",
       [&] {
         Bytes b = good;
         b[2] = 2;
         return b;
       }()},
      {"NoEntries",
       [&] {
         Bytes b = good;
         b[4] = 0;
         return b;
       }()},
      {"DirectoryCutShort",
       [&] {
         // 200 entries would need 6 + 200 * 16 = 3206 bytes of directory, far more than the file
         // has.
         Bytes b = good;
         b[4] = 200;
         return b;
       }()},
      {"EntryOffsetBeyondTheFile",
       patched32(good, entry + 12, static_cast<std::uint32_t>(good.size()))},
      {"EntrySizeBeyondTheFile",
       patched32(good, entry + 8, static_cast<std::uint32_t>(good.size()))},
      {"EntryOffsetAndSizeWrapAround",
       patched32(patched32(good, entry + 12, 0xFFFFFFF0), entry + 8, 0x20)},
      {"OnlyAPngEntry", ico_file({Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                                        'I', 'H', 'D', 'R'}})},
      {"HeightOfOneRow", patched32(good, dib + 8, 1)},
      {"TopDownImage", patched32(good, dib + 8, static_cast<std::uint32_t>(-4))},
      {"HeightOverLimit", patched32(good, dib + 8, 2 * 16385)},
      {"UnknownHeaderSize", patched32(good, dib, 64)},
      {"MaskCutShort", ico_file({truncated(four_bit_icon_image(), 1)})},
      {"ColoursOnlyNoMask", ico_file({truncated(four_bit_icon_image(), 8)})},
      {"ColourTableCutShort", ico_file({truncated(four_bit_icon_image(), 8 + 8 + 40)})},
  };
}

class MalformedIcon : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedIcon, IsRefused) {
  // No preferred size is passed, so the refusal is tested with the decoder's default.
  EXPECT_FALSE(decode_ico(GetParam().file).has_value());
}

INSTANTIATE_TEST_SUITE_P(Ico, MalformedIcon, testing::ValuesIn(malformed_icons()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
