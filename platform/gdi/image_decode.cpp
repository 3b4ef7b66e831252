/*
 * Turns the bytes of a BMP or ICO file into rows of 32-bit pixels. Both paths parse a DIB header
 * into one description, read the colour table it announces and share the same row decoder; they
 * differ in how the pixels are located and in the icon's mask. Sizes and offsets are computed in
 * 64 bits and checked against the data before the bytes are read, and the low-level readers rely
 * on that order. A failed check gives an empty optional, which the icon path answers by trying its
 * next entry.
 */
#include "gdi/image_decode.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <tuple>

namespace platform::gdi {
namespace {

using Bytes = std::span<const unsigned char>;

constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kCoreHeaderSize = 12;
constexpr std::size_t kInfoHeaderSize = 40;

// Subtracts rather than adding offset and count, so large values cannot wrap round. With 12 bytes,
// offset 10 and count 5 fail because 5 > 2.
bool has_bytes(Bytes data, std::uint64_t offset, std::uint64_t count) {
  return offset <= data.size() && count <= data.size() - offset;
}

// Callers check has_bytes first.
std::uint16_t u16_at(Bytes data, std::size_t offset) {
  return static_cast<std::uint16_t>(data[offset] | (data[offset + 1] << 8));
}

// Both readers assemble bytes lowest first, so the result does not depend on the machine's byte
// order or on alignment.
std::uint32_t u32_at(Bytes data, std::size_t offset) {
  return static_cast<std::uint32_t>(u16_at(data, offset)) |
         (static_cast<std::uint32_t>(u16_at(data, offset + 2)) << 16);
}

std::int32_t i32_at(Bytes data, std::size_t offset) {
  return static_cast<std::int32_t>(u32_at(data, offset));
}

// Each argument must be within 0..255, or it would spill into the neighbouring channel.
std::uint32_t rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return kOpaque | (red << 16) | (green << 8) | blue;
}

// One colour channel of a bit-field pixel: where it sits and how far it reaches.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;

  // Scales the field to 0..255 whatever its width: with mask 0x7C00, a field of 16 gives 16 * 255
  // / 31 = 131, and 31 gives 255. The product is 64-bit because a wide mask would overflow 32
  // bits. The mask must not be 0, which channel_from_mask ensures.
  std::uint32_t value_of(std::uint32_t pixel) const {
    const std::uint64_t top = mask >> shift;
    return static_cast<std::uint32_t>(std::uint64_t{(pixel & mask) >> shift} * 255 / top);
  }
};

std::optional<Channel> channel_from_mask(std::uint32_t mask) {
  if (mask == 0) {
    return std::nullopt;
  }
  const int shift = std::countr_zero(mask);
  const std::uint32_t field = mask >> shift;
  // Adding 1 to a solid run of ones clears them all: 0xFF & 0x100 is 0, while 0xF0F & 0xF10 is
  // not. A full 32-bit mask wraps to 0 and passes.
  if ((field & (field + 1)) != 0) {  // not one contiguous run of bits
    return std::nullopt;
  }
  return Channel{mask, shift};
}

// What the info header (and the masks and colour table after it) says about the pixels.
struct DibHeader {
  int width = 0;
  int height = 0;
  bool top_down = false;
  int bits_per_pixel = 0;
  bool bitfields = false;
  std::array<Channel, 3> channels{};  // red, green, blue when bitfields
  std::size_t palette_offset = 0;     // from the start of the header
  std::size_t palette_entry_size = 4;
  std::uint32_t palette_count = 0;  // entries that are present in the data
  std::uint32_t palette_skip = 0;   // entries to step over before the pixels (24 and 32 bits)

  // Bytes from one row to the next, rounded up to a multiple of 4: 5 pixels of 24 bits are 15
  // bytes and take 16.
  std::uint64_t stride() const {
    return (static_cast<std::uint64_t>(width) * bits_per_pixel + 31) / 32 * 4;
  }
  // Where the pixels start when they directly follow the colour table, as in icons. A BMP file
  // states the position itself.
  std::uint64_t pixels_offset() const {
    return palette_offset + (std::uint64_t{palette_count} + palette_skip) * palette_entry_size;
  }
};

bool is_supported_depth(int bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
}

bool is_info_header_size(std::uint32_t size) {
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// The old header has unsigned 16-bit sizes, so its rows are bottom-up, and 3-byte colour entries.
// It has no colour count: the table is taken as full, 256 entries at 8 bits. Depth and size limits
// are left to parse_dib_header.
std::optional<DibHeader> parse_core_header(Bytes dib) {
  if (!has_bytes(dib, 0, kCoreHeaderSize) || u16_at(dib, 8) != 1) {
    return std::nullopt;
  }
  DibHeader header;
  header.width = u16_at(dib, 4);
  header.height = u16_at(dib, 6);
  header.bits_per_pixel = u16_at(dib, 10);
  header.palette_offset = kCoreHeaderSize;
  header.palette_entry_size = 3;
  if (header.bits_per_pixel <= 8) {
    header.palette_count = 1u << header.bits_per_pixel;
  }
  return header;
}

// Reads the red, green and blue masks in that order; one unusable mask rejects the image.
bool read_bitfield_masks(Bytes dib, std::size_t offset, DibHeader& header) {
  if (!has_bytes(dib, offset, 12)) {
    return false;
  }
  for (std::size_t i = 0; i < 3; ++i) {
    const auto channel = channel_from_mask(u32_at(dib, offset + 4 * i));
    if (!channel) {
      return false;
    }
    header.channels[i] = *channel;
  }
  header.bitfields = true;
  return true;
}

std::optional<DibHeader> parse_info_header(Bytes dib, std::uint32_t header_size) {
  if (!has_bytes(dib, 0, header_size) || u16_at(dib, 12) != 1) {
    return std::nullopt;
  }
  const std::int32_t width = i32_at(dib, 4);
  const std::int32_t height = i32_at(dib, 8);
  const std::uint32_t compression = u32_at(dib, 16);
  const std::uint32_t colours_used = u32_at(dib, 32);
  // The one negative height that cannot be negated in 32 bits.
  if (height == INT32_MIN) {
    return std::nullopt;
  }
  DibHeader header;
  header.width = width;
  header.height = height < 0 ? -height : height;
  header.top_down = height < 0;
  header.bits_per_pixel = u16_at(dib, 14);
  header.palette_offset = header_size;

  if (compression == kBiBitfields && header.bits_per_pixel == 32) {
    // Masks follow a 40-byte header; the larger headers hold them in place.
    if (!read_bitfield_masks(dib, kInfoHeaderSize, header)) {
      return std::nullopt;
    }
    // Either way the masks are at offset 40. After a 40-byte header they are extra data that
    // pushes the colour table back by 12; in a larger one they are already counted in its size.
    if (header_size == kInfoHeaderSize) {
      header.palette_offset += 12;
    }
  } else if (compression != kBiRgb) {
    return std::nullopt;
  }

  if (header.bits_per_pixel <= 8) {
    const std::uint32_t full = 1u << std::min(header.bits_per_pixel, 8);
    // A count of 0 stands for the full table, and more colours than the depth can index is
    // refused. A 4-bit image therefore has 1 to 16 entries.
    if (colours_used > full) {
      return std::nullopt;
    }
    header.palette_count = colours_used == 0 ? full : colours_used;
  } else {
    // Deeper images do not use their colour table, but its size is still needed to find the pixels
    // after it.
    header.palette_skip = colours_used;
  }
  return header;
}

// Parses the header at the start of dib and checks everything about it that does not depend
// on where the pixels are.
std::optional<DibHeader> parse_dib_header(Bytes dib) {
  if (!has_bytes(dib, 0, 4)) {
    return std::nullopt;
  }
  // The header's own size field tells which layout follows.
  const std::uint32_t size = u32_at(dib, 0);
  std::optional<DibHeader> header;
  if (size == kCoreHeaderSize) {
    header = parse_core_header(dib);
  } else if (is_info_header_size(size)) {
    header = parse_info_header(dib, size);
  }
  if (!header || !is_supported_depth(header->bits_per_pixel) || header->width <= 0 ||
      header->height <= 0 || header->width > kMaxImageSide || header->height > kMaxImageSide) {
    return std::nullopt;
  }
  return header;
}

// The range is checked before the table is allocated. Images without indexed colours have a count
// of 0 and get an empty table, which is a success and not a failure.
std::optional<std::vector<std::uint32_t>> read_palette(Bytes dib, const DibHeader& header) {
  const std::size_t entry = header.palette_entry_size;
  if (!has_bytes(dib, header.palette_offset, std::uint64_t{header.palette_count} * entry)) {
    return std::nullopt;
  }
  std::vector<std::uint32_t> palette(header.palette_count);
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const std::size_t at = header.palette_offset + i * entry;
    // Entries are stored blue, green, red; the fourth byte of a 4-byte entry is ignored.
    palette[i] = rgb(dib[at + 2], dib[at + 1], dib[at]);
  }
  return palette;
}

std::uint32_t indexed_pixel(const unsigned char* row, int x, int bits,
                            const std::vector<std::uint32_t>& palette) {
  const std::size_t bit = static_cast<std::size_t>(x) * bits;
  // The leftmost pixel sits in the highest bits of a byte. At 4 bits, x = 3 starts at bit 12, so
  // it is in byte 1 with shift 0, the low half.
  const unsigned shift = 8 - bits - bit % 8;
  const unsigned index = (row[bit / 8] >> shift) & ((1u << bits) - 1);
  return index < palette.size() ? palette[index] : kOpaque;
}

std::uint32_t direct_pixel(const unsigned char* row, int x, const DibHeader& header) {
  if (header.bits_per_pixel == 24) {
    const unsigned char* p = row + static_cast<std::size_t>(x) * 3;
    return rgb(p[2], p[1], p[0]);
  }
  const unsigned char* p = row + static_cast<std::size_t>(x) * 4;
  // Without masks the fourth byte is ignored, so 32-bit pixels come out opaque.
  if (!header.bitfields) {
    return rgb(p[2], p[1], p[0]);
  }
  const std::uint32_t value = p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
  return rgb(header.channels[0].value_of(value), header.channels[1].value_of(value),
             header.channels[2].value_of(value));
}

// Decodes the colour image whose rows start at pixels; the caller has checked they are there.
DecodedImage decode_rows(Bytes pixels, const DibHeader& header,
                         const std::vector<std::uint32_t>& palette) {
  DecodedImage image;
  image.width = header.width;
  image.height = header.height;
  image.pixels.resize(static_cast<std::size_t>(header.width) * header.height);
  const std::size_t stride = header.stride();
  for (int y = 0; y < header.height; ++y) {
    // Output is top row first, so bottom-up images are read from the last stored row: with 10
    // rows, y = 0 reads row 9.
    const int stored_row = header.top_down ? y : header.height - 1 - y;
    const unsigned char* row = pixels.data() + static_cast<std::size_t>(stored_row) * stride;
    std::uint32_t* out = image.pixels.data() + static_cast<std::size_t>(y) * header.width;
    for (int x = 0; x < header.width; ++x) {
      out[x] = header.bits_per_pixel <= 8 ? indexed_pixel(row, x, header.bits_per_pixel, palette)
                                          : direct_pixel(row, x, header);
    }
  }
  return image;
}

// ---- ICO -------------------------------------------------------------------------------------

constexpr std::size_t kIconDirSize = 6;
constexpr std::size_t kIconEntrySize = 16;

// An entry whose header was accepted. The dib is a view into the file's bytes, and the header's
// height is already that of the picture alone.
struct IconCandidate {
  Bytes dib;
  DibHeader header;
};

// The entry's bytes hold a DIB whose height counts the colour image and the mask together.
std::optional<IconCandidate> icon_candidate(Bytes file, std::size_t entry_offset) {
  // The whole entry table must have been checked by the caller; the offset read here counts from
  // the start of the file.
  const std::uint32_t size = u32_at(file, entry_offset + 8);
  const std::uint32_t offset = u32_at(file, entry_offset + 12);
  if (!has_bytes(file, offset, size)) {
    return std::nullopt;
  }
  const Bytes dib = file.subspan(offset, size);
  if (has_bytes(dib, 0, 4) && dib[0] == 0x89 && dib[1] == 'P' && dib[2] == 'N' && dib[3] == 'G') {
    return std::nullopt;
  }
  std::optional<DibHeader> header = parse_dib_header(dib);
  // A height below 2 would leave no rows once halved.
  if (!header || header->top_down || header->height < 2) {
    return std::nullopt;
  }
  header->height /= 2;
  return IconCandidate{dib, *header};
}

std::optional<DecodedImage> decode_icon_entry(const IconCandidate& candidate) {
  const DibHeader& header = candidate.header;
  const std::uint64_t colour_bytes = header.stride() * header.height;
  const std::uint64_t mask_stride = (static_cast<std::uint64_t>(header.width) + 31) / 32 * 4;
  const std::uint64_t mask_offset = header.pixels_offset() + colour_bytes;
  // The mask lies after the colour rows, so finding its end within the data proves the colour rows
  // are there as well.
  if (!has_bytes(candidate.dib, mask_offset, mask_stride * header.height)) {
    return std::nullopt;
  }
  const auto palette = read_palette(candidate.dib, header);
  if (!palette) {
    return std::nullopt;
  }
  DecodedImage image = decode_rows(candidate.dib.subspan(header.pixels_offset()), header, *palette);
  for (int y = 0; y < header.height; ++y) {
    const unsigned char* mask_row =
        candidate.dib.data() + mask_offset + (header.height - 1 - y) * mask_stride;
    for (int x = 0; x < header.width; ++x) {
      // The mask is stored bottom-up, highest bit leftmost. A set bit clears only the alpha and
      // leaves the colour as decoded.
      if ((mask_row[x / 8] >> (7 - x % 8)) & 1) {
        image.pixels[static_cast<std::size_t>(y) * header.width + x] &= 0x00FFFFFFu;
      }
    }
  }
  return image;
}

// Smaller is better: distance from the wanted size, then smaller before larger, then depth.
auto icon_rank(const DibHeader& header, int preferred_size) {
  const int side = std::max(header.width, header.height);
  const int distance = side > preferred_size ? side - preferred_size : preferred_size - side;
  // Tuples compare field by field, and false sorts before true. For a wanted 32, sides 48 and 16
  // are both 16 away and 48 wins; the negated depth puts deeper images first.
  return std::make_tuple(distance, side < preferred_size, -header.bits_per_pixel);
}

}  // namespace

std::optional<DecodedImage> decode_bmp(Bytes file) {
  if (!has_bytes(file, 0, kFileHeaderSize) || file[0] != 'B' || file[1] != 'M') {
    return std::nullopt;
  }
  const std::uint32_t pixels_offset = u32_at(file, 10);
  const Bytes dib = file.subspan(kFileHeaderSize);
  const std::optional<DibHeader> header = parse_dib_header(dib);
  // The pixels may not start inside the headers or masks. The colour table is checked separately
  // by read_palette.
  if (!header || pixels_offset < kFileHeaderSize + header->palette_offset ||
      !has_bytes(file, pixels_offset, header->stride() * header->height)) {
    return std::nullopt;
  }
  const auto palette = read_palette(dib, *header);
  if (!palette) {
    return std::nullopt;
  }
  return decode_rows(file.subspan(pixels_offset), *header, *palette);
}

std::optional<DecodedImage> decode_ico(Bytes file, int preferred_size) {
  if (!has_bytes(file, 0, kIconDirSize) || u16_at(file, 0) != 0 || u16_at(file, 2) != 1) {
    return std::nullopt;
  }
  const std::size_t count = u16_at(file, 4);
  if (count == 0 || !has_bytes(file, kIconDirSize, count * kIconEntrySize)) {
    return std::nullopt;
  }
  std::vector<IconCandidate> candidates;
  for (std::size_t i = 0; i < count; ++i) {
    if (auto candidate = icon_candidate(file, kIconDirSize + i * kIconEntrySize)) {
      candidates.push_back(*candidate);
    }
  }
  // A stable sort keeps the file's order between entries of equal rank.
  std::stable_sort(candidates.begin(), candidates.end(), [&](const auto& a, const auto& b) {
    return icon_rank(a.header, preferred_size) < icon_rank(b.header, preferred_size);
  });
  for (const IconCandidate& candidate : candidates) {
    if (auto image = decode_icon_entry(candidate)) {
      return image;
    }
  }
  return std::nullopt;
}

}  // namespace platform::gdi
