/*
 * Picks the X visual the windows draw in and works out how a 0xAARRGGBB pixel is packed for it.
 * choose_visual tries candidates in order of preference and passes each through made_choice, which
 * accepts only storage of 16 or 32 bits per pixel and derives a PixelLayout from the visual's
 * masks. The layout is plain data afterwards: is_native tells whether pixels can be copied as they
 * are, and value_of converts one. A colormap is created just for a visual found by searching, and
 * own_colormap then tells the holder to free it.
 */
#include "display/x11/visual.h"

#include <X11/Xutil.h>

#include <bit>
#include <cstdio>

namespace platform::x11 {
namespace {

// A channel mask is one run of set bits, so its trailing zeros are the shift and its ones the
// width: 0xF800 gives shift 11 and 5 bits. An empty mask is answered apart, because its trailing
// zeros would be the whole width of the type, too far to shift by.
Channel channel_of(unsigned long mask) {
  if (mask == 0) {
    return Channel{0, 0};
  }
  return Channel{std::countr_zero(mask), std::popcount(mask)};
}

// An 8-bit channel value widened or narrowed to `bits`, by repeating its top bits.
std::uint32_t scaled(std::uint32_t value, int bits) {
  // At 10 bits, 0xFF becomes 0x3FC | 0x3 = 0x3FF, so full brightness stays full; the shift alone
  // would stop at 0x3FC.
  if (bits >= 8) {
    std::uint32_t wide = value << (bits - 8);
    return wide | (value >> (16 - bits));
  }
  return value >> (8 - bits);
}

// Depth does not tell how a pixel is stored: one of depth 24 commonly takes 32 bits. Returns 0
// when the server lists no such depth, which made_choice refuses.
int bits_per_pixel_of(::Display* display, int depth) {
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  int bits = 0;
  for (int i = 0; i < count; ++i) {
    if (formats[i].depth == depth) {
      bits = formats[i].bits_per_pixel;
    }
  }
  if (formats != nullptr) {
    XFree(formats);
  }
  return bits;
}

const char* class_name(int visual_class) {
  switch (visual_class) {
    case StaticGray:
      return "StaticGray";
    case GrayScale:
      return "GrayScale";
    case StaticColor:
      return "StaticColor";
    case PseudoColor:
      return "PseudoColor";
    case TrueColor:
      return "TrueColor";
    case DirectColor:
      return "DirectColor";
    default:
      return "unknown";
  }
}

bool is_full_colour(int depth) {
  return depth == 24 || depth == 32;
}

bool is_convertible(int depth) {
  return depth == 15 || depth == 16 || depth == 30 || is_full_colour(depth);
}

// `own` is only recorded. When nothing is returned, the colormap still belongs to the caller.
std::optional<VisualChoice> made_choice(::Display* display, Visual* visual, int depth,
                                        Colormap colormap, bool own) {
  int bits_per_pixel = bits_per_pixel_of(display, depth);
  if (bits_per_pixel != 16 && bits_per_pixel != 32) {
    return std::nullopt;
  }
  return VisualChoice{visual, depth, colormap, own,
                      PixelLayout::of(*visual, depth, bits_per_pixel)};
}

}  // namespace

PixelLayout PixelLayout::of(const Visual& visual, int depth, int bits_per_pixel) {
  PixelLayout layout;
  layout.red = channel_of(visual.red_mask);
  layout.green = channel_of(visual.green_mask);
  layout.blue = channel_of(visual.blue_mask);
  layout.bits_per_pixel = bits_per_pixel;
  // Computed in 64 bits because shifting a 32-bit one by a depth of 32 is undefined. With 8-bit
  // colour masks, depth 32 leaves 0xFF000000 unused and depth 24 leaves nothing.
  const std::uint64_t depth_mask = (std::uint64_t{1} << depth) - 1;
  const auto used =
      static_cast<std::uint64_t>(visual.red_mask | visual.green_mask | visual.blue_mask);
  layout.unused_bits = static_cast<std::uint32_t>(depth_mask & ~used);
  return layout;
}

bool PixelLayout::is_native() const {
  return bits_per_pixel == 32 && red.shift == 16 && red.bits == 8 && green.shift == 8 &&
         green.bits == 8 && blue.shift == 0 && blue.bits == 8;
}

// For a 5-6-5 layout, 0xFFFF8000 gives red 31 << 11, green 32 << 5 and blue 0, together 0xFC00.
std::uint32_t PixelLayout::value_of(std::uint32_t argb) const {
  return (scaled((argb >> 16) & 0xFF, red.bits) << red.shift) |
         (scaled((argb >> 8) & 0xFF, green.bits) << green.shift) |
         (scaled(argb & 0xFF, blue.bits) << blue.shift) | unused_bits;
}

std::optional<VisualChoice> choose_visual(::Display* display, int screen, std::string* error) {
  Visual* default_visual = DefaultVisual(display, screen);
  const int default_depth = DefaultDepth(display, screen);
  const bool default_true_colour = default_visual->c_class == TrueColor;
  if (default_true_colour && is_full_colour(default_depth)) {
    if (auto choice = made_choice(display, default_visual, default_depth,
                                  DefaultColormap(display, screen), false)) {
      return choice;
    }
  }
  for (int depth : {24, 32}) {
    XVisualInfo info;
    if (XMatchVisualInfo(display, screen, depth, TrueColor, &info) == 0) {
      continue;
    }
    // A window whose visual differs from its parent's needs a colormap made for that visual, or
    // the server refuses to create it.
    Colormap colormap =
        XCreateColormap(display, RootWindow(display, screen), info.visual, AllocNone);
    if (auto choice = made_choice(display, info.visual, depth, colormap, true)) {
      return choice;
    }
    // A refused candidate's colormap has no other holder, so it goes before the next depth is
    // tried.
    XFreeColormap(display, colormap);
  }
  if (default_true_colour && is_convertible(default_depth)) {
    if (auto choice = made_choice(display, default_visual, default_depth,
                                  DefaultColormap(display, screen), false)) {
      return choice;
    }
  }
  char text[160];
  std::snprintf(text, sizeof text,
                "the X display's visual (%d-bit %s, id 0x%lx) cannot show our colours; a "
                "TrueColor visual of 15 bits or more is needed",
                default_depth, class_name(default_visual->c_class),
                XVisualIDFromVisual(default_visual));
  *error = text;
  return std::nullopt;
}

}  // namespace platform::x11
