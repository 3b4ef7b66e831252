// Which X visual the windows use, and how our pixels become that visual's pixel values.
//
// Our pixels are 0xAARRGGBB. A TrueColor visual of depth 24 or 32 is taken as it is (the default
// one when it is such, else one found with a colormap of its own); 15, 16 and 30-bit TrueColor
// defaults are converted to. Anything else (8-bit PseudoColor, grey scales) is refused at start.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <string>

namespace platform::x11 {

// Where one colour channel sits in a pixel value.
struct Channel {
  int shift = 0;
  int bits = 8;
};

struct PixelLayout {
  Channel red{16, 8};
  Channel green{8, 8};
  Channel blue{0, 8};
  std::uint32_t unused_bits = 0;  // set to ones (opaque, where a visual has alpha)
  int bits_per_pixel = 32;

  static PixelLayout of(const Visual& visual, int depth, int bits_per_pixel);
  // Our pixels' own layout: values can be copied as they are.
  bool is_native() const;
  std::uint32_t value_of(std::uint32_t argb) const;
};

struct VisualChoice {
  Visual* visual = nullptr;
  int depth = 0;
  Colormap colormap = None;
  bool own_colormap = false;  // made for this visual; freed with the connection
  PixelLayout layout;
};

// The visual to draw in, or nothing with *error naming the display's visual.
std::optional<VisualChoice> choose_visual(::Display* display, int screen, std::string* error);

}  // namespace platform::x11
