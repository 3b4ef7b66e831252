/*
 * Computes the positions and paints the strokes from which a painter builds controls and window
 * frames. A control usually narrows its canvas with clipped_to, paints edges and face, then passes
 * the rectangle that label returns to focus_around. window_frame gets one FrameGeometry, draws the
 * frame from the outside in and returns the client rectangle. Nothing here keeps state between
 * calls, and later strokes cover earlier ones, so the order of drawing matters.
 */
#include "gdi/painter_parts.h"

#include <algorithm>

#include "platform/styles.h"

namespace platform::gdi {

namespace parts {

// A negative `by` grows the rectangle. The result isn't clamped: a 1 x 1 rectangle inset by 1
// comes out as 1,1,0,0, which empty() reports as empty.
Rect inset(const Rect& r, int by) {
  return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

Canvas clipped_to(const Canvas& c, const Rect& r) {
  Canvas out = c;
  // The clip is kept in surface coordinates, so r is moved by the canvas origin first.
  // Intersecting with the old clip means a part can narrow what its caller allowed but never widen
  // it.
  out.clip = c.clip.intersect(r.offset(c.origin_x, c.origin_y));
  return out;
}

void bevel(const Canvas& c, const Rect& r, Pixel top_left, Pixel bottom_right, int width) {
  for (int i = 0; i < width; ++i) {
    const Rect e = inset(r, i);
    if (e.empty()) {
      return;
    }
    // Both light lines stop one pixel short, leaving the top-right and bottom-left corners to the
    // dark colour.
    hline(c, e.left, e.right - 1, e.top, top_left);
    vline(c, e.left, e.top, e.bottom - 1, top_left);
    hline(c, e.left, e.right, e.bottom - 1, bottom_right);
    vline(c, e.right - 1, e.top, e.bottom - 1, bottom_right);
  }
}

void rounded_frame(const Canvas& c, const Rect& r, Pixel color) {
  // Below 3 pixels a side without its corners would vanish, so a plain frame is drawn.
  if (r.width() < 3 || r.height() < 3) {
    frame_rect(c, r, color);
    return;
  }
  hline(c, r.left + 1, r.right - 1, r.top, color);
  hline(c, r.left + 1, r.right - 1, r.bottom - 1, color);
  vline(c, r.left, r.top + 1, r.bottom - 1, color);
  vline(c, r.right - 1, r.top + 1, r.bottom - 1, color);
}

void arrow(const Canvas& c, int cx, int cy, int half_width, Arrow direction, Pixel color) {
  // Rows of width 2*half+1, 2*half-1, ... down to one pixel, the widest row at the base.
  const int rows = half_width + 1;
  const int top = cy - rows / 2;
  for (int i = 0; i < rows; ++i) {
    // For half_width 3 there are four rows: 7, 5, 3, 1 pixels wide pointing down, or 1, 3, 5, 7
    // pointing up.
    const int half = direction == Arrow::down ? half_width - i : i;
    hline(c, cx - half, cx + half + 1, top + i, color);
  }
}

Rect label(const Canvas& c, const Rect& area, std::string_view text, Pixel color, bool left) {
  const Font& font = dialog_font();
  const int width = prefixed_width(font, text);
  // Text wider than the area gives a negative offset when centred: 50 pixels in 40 start 5 left of
  // it. The returned rectangle then sticks out of the area too, which is why focus_around takes a
  // limit.
  const int x = left ? area.left : area.left + (area.width() - width) / 2;
  const int y = area.top + (area.height() - font.height()) / 2;
  if (!text.empty()) {
    draw_prefixed(font, c.sub(area), x - area.left, y - area.top, text, color);
  }
  return {x, y, x + width, y + font.height()};
}

Rect embossed_label(const Canvas& c, const Rect& area, std::string_view text, bool left) {
  // The white copy goes first so the grey one covers it where they overlap; the unshifted
  // rectangle is returned.
  label(c, area.offset(1, 1), text, kWhite, left);
  return label(c, area, text, kDarkGrey, left);
}

void focus_around(const Canvas& c, const Rect& text_rect, const Rect& limit) {
  const Rect r =
      Rect{text_rect.left - 2, text_rect.top - 1, text_rect.right + 2, text_rect.bottom + 1}
          .intersect(limit);
  dotted_frame(c, r, kBlack);
}

BoxLayout box_layout(const Rect& r, int box_size) {
  BoxLayout l;
  // A control lower than its box gets a top above r: height 10 with a 13-pixel box gives -1. The
  // caller's clip cuts off what sticks out.
  const int top = r.top + (r.height() - box_size) / 2;
  l.box = {r.left, top, r.left + box_size, top + box_size};
  l.text_area = {r.left + box_size + 4, r.top, r.right, r.bottom};
  return l;
}

void draw_radio_map(const Canvas& c, int x, int y, const char* const* map,
                    std::initializer_list<MapColor> colors, Pixel inside, bool dot, Pixel dot_color,
                    bool big_dot) {
  // The dot: four rows of 2, 4, 4, 2 pixels, or six rows of 4, 6, 6, 6, 6, 4.
  const auto in_dot = [&](int col, int row) {
    // Both dots are centred on the 12 x 12 map, between columns and rows 5 and 6, and their first
    // and last rows lose a pixel at each end to look round.
    if (big_dot) {
      const bool edge_row = row == 3 || row == 8;
      return row >= 3 && row <= 8 && col >= (edge_row ? 4 : 3) && col <= (edge_row ? 7 : 8);
    }
    const bool edge_row = row == 4 || row == 7;
    return row >= 4 && row <= 7 && col >= (edge_row ? 5 : 4) && col <= (edge_row ? 6 : 7);
  };
  for (int row = 0; row < kRadioSize; ++row) {
    for (int col = 0; col < kRadioSize; ++col) {
      const char key = map[row][col];
      if (key == ' ') {
        continue;
      }
      Pixel p = inside;
      if (key == '.') {
        p = dot && in_dot(col, row) ? dot_color : inside;
      } else {
        // A key with no entry keeps the inside colour; if a key is listed twice, the last entry
        // wins.
        for (const MapColor& mc : colors) {
          if (mc.key == key) {
            p = mc.color;
          }
        }
      }
      set_pixel(c, x + col, y + row, p);
    }
  }
}

namespace {

// The system-menu box: grey, with the classic bar (a white bar outlined in black, with a shadow).
void system_menu_box(const Canvas& c, const Rect& box) {
  fill_rect(c, box, kLightGrey);
  // Three pixels is the least that leaves white inside the black outline. Bar and shadow together
  // take bar_width + 1 by 4 pixels, which the centring allows for: an 18 x 18 box gets a 12-pixel
  // bar at 2,7.
  const int bar_width = std::max(3, box.width() - 6);
  const int left = box.left + (box.width() - bar_width - 1) / 2;
  const int top = box.top + (box.height() - 4) / 2;
  const Rect bar{left, top, left + bar_width, top + 3};
  fill_rect(c, bar.offset(1, 1), kDarkGrey);
  fill_rect(c, bar, kWhite);
  frame_rect(c, bar, kBlack);
}

void caption(const Canvas& c, const FrameGeometry& g, std::string_view title, bool system_menu,
             const PartState& s, int b) {
  for (int i = 0; i < b; ++i) {
    frame_rect(c, inset(g.caption, i), kBlack);
  }
  const Rect band = inset(g.caption, b);
  fill_rect(c, band, s.active ? kNavy : kWhite);
  if (system_menu) {
    system_menu_box(c, g.system_menu_box);
    // Fills the strip between the system-menu box and the title area, forming the line that
    // divides them.
    fill_rect(c, {g.system_menu_box.right, band.top, g.title.left, band.bottom}, kBlack);
  }
  const Font& font = caption_font();
  const int width = font.text_width(title);
  const Rect area = g.title;
  // A title too long to centre starts 2 pixels in, so its beginning stays readable.
  const int x = width <= area.width() ? area.left + (area.width() - width) / 2 : area.left + 2;
  const int y = area.top + (area.height() - font.height()) / 2;
  font.draw(c.sub(area), x - area.left, y - area.top, title, s.active ? kWhite : kBlack);
}

// The band between the outer border and the caption of a dialog frame.
void dialog_band(const Canvas& c, const Rect& outer, const Rect& inner, const PartState& s,
                 FrameLook look) {
  if (look.three_d) {
    // Paints one-pixel rings inward until they are as narrow as inner: from width 100 to 94 takes
    // three. Only widths are compared, so the band must be equally thick on all sides to meet
    // inner exactly.
    for (Rect r = outer; r.width() > inner.width(); r = inset(r, 1)) {
      frame_rect(c, r, kLightGrey);
    }
    bevel(c, outer, kWhite, kDarkGrey);
    return;
  }
  for (Rect r = outer; r.width() > inner.width(); r = inset(r, 1)) {
    frame_rect(c, r, s.active ? kNavy : kWhite);
  }
}

}  // namespace

Rect window_frame(const Canvas& c, const Rect& r, unsigned long style, std::string_view title,
                  bool system_menu, const PartState& s, const FrameMetrics& metrics,
                  FrameLook look) {
  const FrameGeometry g = frame_geometry(r, style, system_menu, metrics);
  const int b = std::max(0, metrics.border_width);
  // The client area fills the whole window, so there is no frame to draw.
  if (g.client == r) {
    return g.client;
  }
  // The outer border, then the dialog frame's band between it and the inner border.
  for (int i = 0; i < b; ++i) {
    frame_rect(c, inset(r, i), kBlack);
  }
  // Tells a dialog frame from a plain border by the geometry alone: without a caption, the client
  // lies deeper than the border width; with one, the caption no longer starts at the window's left
  // edge.
  const bool framed = g.caption.empty() ? inset(r, b) != g.client : g.caption.left != r.left;
  // The outer edge of the inner border, which encloses caption and client together. The client is
  // grown by b because its own edge lies just inside that border.
  const Rect inner =
      g.caption.empty() ? inset(g.client, -b)
                        : Rect{g.caption.left, g.caption.top, g.caption.right, g.client.bottom + b};
  if (framed) {
    dialog_band(c, inset(r, b), inner, s, look);
    for (int i = 0; i < b; ++i) {
      frame_rect(c, inset(inner, i), kBlack);
    }
  }
  if (!g.caption.empty()) {
    for (int i = 0; i < b; ++i) {
      frame_rect(c, inset(inner, i), kBlack);
    }
    caption(c, g, title, system_menu, s, b);
  }
  return g.client;
}

}  // namespace parts

}  // namespace platform::gdi
