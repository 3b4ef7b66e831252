// Drawing pieces both looks share: colours, bevels, arrows, labels with their focus rectangle, and
// the window frame with its caption (the same in both looks but for the dialog frame's band).
#pragma once

#include <initializer_list>
#include <string_view>

#include "gdi/painter.h"

namespace platform::gdi::parts {

inline constexpr Pixel kBlack = make_pixel(0, 0, 0);
inline constexpr Pixel kWhite = make_pixel(255, 255, 255);
inline constexpr Pixel kLightGrey = make_pixel(0xC0, 0xC0, 0xC0);
inline constexpr Pixel kDarkGrey = make_pixel(0x80, 0x80, 0x80);
inline constexpr Pixel kNavy = make_pixel(0, 0, 0x80);
inline constexpr Pixel kScrollTrack = make_pixel(0xE0, 0xE0, 0xE0);

// Lines of `width` pixels: `top_left` along the top and left edges inside r, `bottom_right` along
// the bottom and right.
void bevel(const Canvas& c, const Rect& r, Pixel top_left, Pixel bottom_right, int width = 1);
Rect inset(const Rect& r, int by);
// The same canvas, its clip narrowed to r (canvas coordinates): a part never draws outside its
// rectangle.
Canvas clipped_to(const Canvas& c, const Rect& r);
// A frame with its four corner pixels left out, as the classic push button's border.
void rounded_frame(const Canvas& c, const Rect& r, Pixel color);

enum class Arrow { up, down };
// A solid triangle of the given half-width centred on cx, cy.
void arrow(const Canvas& c, int cx, int cy, int half_width, Arrow direction, Pixel color);

// The label of a button or box: one line, "&" prefixes underlined, centred in `area`
// (or left-aligned with `left`); returns where the text went (for the focus rectangle).
Rect label(const Canvas& c, const Rect& area, std::string_view text, Pixel color, bool left);
// The dotted focus rectangle just outside a label's text.
void focus_around(const Canvas& c, const Rect& text_rect, const Rect& limit);
// The grey text of a disabled label in the 3D look: white shadow below right, grey on top.
Rect embossed_label(const Canvas& c, const Rect& area, std::string_view text, bool left);

// Where a check box or radio button's box and text go inside the control's rectangle.
struct BoxLayout {
  Rect box;
  Rect text_area;
};
BoxLayout box_layout(const Rect& r, int box_size);

// A 12 x 12 radio-button circle drawn from a map of characters, each naming a colour: ' ' leaves
// the pixel, '.' is the inside; others are looked up in `colors` (pairs of a character and a
// pixel). The centre dot is drawn over the inside when `dot` is set.
struct MapColor {
  char key;
  Pixel color;
};
void draw_radio_map(const Canvas& c, int x, int y, const char* const* map,
                    std::initializer_list<MapColor> colors, Pixel inside, bool dot, Pixel dot_color,
                    bool big_dot);
inline constexpr int kRadioSize = 12;

struct FrameLook {
  bool three_d = false;
};
// Draws frame, caption and system-menu box; returns the client rectangle.
Rect window_frame(const Canvas& c, const Rect& r, unsigned long style, std::string_view title,
                  bool system_menu, const PartState& s, const FrameMetrics& metrics,
                  FrameLook look);

}  // namespace platform::gdi::parts
