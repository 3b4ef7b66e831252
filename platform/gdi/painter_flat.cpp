// The flat classic look: white dialogs, black text and 1-pixel black frames; push buttons grey
// with a bevel inside a rounded black border.
#include <algorithm>

#include "gdi/painter_flat.h"
#include "gdi/painter_parts.h"

namespace platform::gdi {

using namespace parts;

namespace {

// An odd side, so that the two diagonals of the check mark cross in one centre pixel.
constexpr int kBoxSize = 13;

}  // namespace

// group_box also paints with this colour to break its line behind the title, so the gap matches
// the dialog around it.
Pixel FlatPainter::dialog_background() const {
  return kWhite;
}

void FlatPainter::push_button(const Canvas& canvas, const Rect& r, std::string_view text,
                              const PartState& s) const {
  const Canvas c = clipped_to(canvas, r);
  // Nothing can show in an empty rectangle, so the inset and label arithmetic below is skipped.
  if (r.empty()) {
    return;
  }
  rounded_frame(c, r, kBlack);
  Rect face = inset(r, 1);
  // A default button gets a second, square-cornered black frame and its face loses one more pixel
  // on each side. For r = 0,0,75,23 the face is 1,1,74,22 normally and 2,2,73,21 here.
  if (s.is_default) {
    frame_rect(c, face, kBlack);
    face = inset(face, 1);
  }
  fill_rect(c, face, kLightGrey);
  Rect text_area = face;
  // Pressed, the face has just a dark line along the top and left, and the label moves one pixel
  // right and down to look pushed in.
  if (s.pressed) {
    hline(c, face.left, face.right, face.top, kDarkGrey);
    vline(c, face.left, face.top, face.bottom, kDarkGrey);
    text_area = text_area.offset(1, 1);
  } else {
    bevel(c, face, kWhite, kDarkGrey, 1);
    // A second dark line inside the bevel's, on the right and bottom only: the shadow is two
    // pixels wide, the highlight one.
    const Rect deep = inset(face, 1);
    hline(c, deep.left, deep.right, deep.bottom - 1, kDarkGrey);
    vline(c, deep.right - 1, deep.top, deep.bottom, kDarkGrey);
  }
  const Rect t = label(c, text_area, text, text_color(s), false);
  // The rectangle from label already includes the pressed shift, so the focus dots follow the
  // text. The limit keeps them off the two-pixel shadow. Without the text check, an empty label
  // would still get a narrow dotted box, since focus_around widens even a zero-width rectangle.
  if (s.focused && !text.empty()) {
    focus_around(c, t, inset(face, 2));
  }
}

void FlatPainter::check_box(const Canvas& canvas, const Rect& r, std::string_view text,
                            const PartState& s) const {
  const Canvas c = clipped_to(canvas, r);
  const BoxLayout l = box_layout(r, kBoxSize);
  fill_rect(c, l.box, kWhite);
  frame_rect(c, l.box, s.disabled ? kDarkGrey : kBlack);
  // Holding the button down thickens the border to two pixels. The mark comes after this, so its
  // ends stay visible over the inner frame.
  if (s.pressed) {
    frame_rect(c, inset(l.box, 1), kBlack);
  }
  if (s.checked) {
    const Pixel mark = s.disabled ? kDarkGrey : kBlack;
    const Rect in = inset(l.box, 1);
    // One step per row, from both sides at once; width serves as the row count because the box is
    // square. With 11 inner pixels, i = 0 sets columns 0 and 10, i = 5 sets column 5 twice, and i
    // = 10 sets columns 10 and 0.
    for (int i = 0; i < in.width(); ++i) {
      set_pixel(c, in.left + i, in.top + i, mark);
      set_pixel(c, in.right - 1 - i, in.top + i, mark);
    }
  }
  const Rect t = label(c, l.text_area, text, text_color(s), true);
  if (s.focused && !text.empty()) {
    focus_around(c, t, r);
  }
}

void FlatPainter::radio_button(const Canvas& canvas, const Rect& r, std::string_view text,
                               const PartState& s) const {
  const Canvas c = clipped_to(canvas, r);
  // Must be kRadioSize rows of kRadioSize characters, since draw_radio_map reads exactly that
  // many.
  static constexpr const char* kCircle[kRadioSize] = {
      "    XXXX    ", "  XX....XX  ", " X........X ", " X........X ",
      "X..........X", "X..........X", "X..........X", "X..........X",
      " X........X ", " X........X ", "  XX....XX  ", "    XXXX    ",
  };
  const BoxLayout l = box_layout(r, kRadioSize);
  const Pixel ring = s.disabled ? kDarkGrey : kBlack;
  // The dot takes the ring's colour, so both turn grey together when disabled; pressing shows as a
  // grey inside.
  draw_radio_map(c, l.box.left, l.box.top, kCircle, {{'X', ring}}, s.pressed ? kLightGrey : kWhite,
                 s.checked, ring, true);
  const Rect t = label(c, l.text_area, text, text_color(s), true);
  if (s.focused && !text.empty()) {
    focus_around(c, t, r);
  }
}

void FlatPainter::group_box(const Canvas& canvas, const Rect& r, std::string_view text,
                            const PartState& s) const {
  const Canvas c = clipped_to(canvas, r);
  const Font& font = dialog_font();
  // The frame's top edge runs through the middle of the title's line: with a font 13 pixels high
  // it lies 6 below r.top.
  const int line_y = r.top + font.height() / 2;
  frame_rect(c, {r.left, line_y, r.right, r.bottom}, kBlack);
  if (!text.empty()) {
    const int width = prefixed_width(font, text);
    // The text starts 8 pixels in, with 2 blank pixels on either side. For r.left = 10 and a title
    // 40 wide, the gap is 16 to 60 and the text 18 to 58. The cap at r.right - 2 keeps a long
    // title from erasing the frame's right corner. The fill must follow the frame, or the line
    // would cross the title.
    const Rect gap{r.left + 6, r.top, std::min(r.right - 2, r.left + 10 + width),
                   r.top + font.height()};
    fill_rect(c, gap, dialog_background());
    label(c, {gap.left + 2, gap.top, gap.right, gap.bottom}, text, text_color(s), true);
  }
}

Rect FlatPainter::field_border(const Canvas& canvas, const Rect& r, const PartState& s) const {
  const Canvas c = clipped_to(canvas, r);
  frame_rect(c, r, kBlack);
  // The caller gets the area left inside the one-pixel frame.
  return inset(r, 1);
}

void FlatPainter::combo_button(const Canvas& canvas, const Rect& r, const PartState& s) const {
  const Canvas c = clipped_to(canvas, r);
  frame_rect(c, r, kBlack);
  const Rect face = inset(r, 1);
  fill_rect(c, face, kLightGrey);
  int shift = 0;
  if (s.pressed) {
    hline(c, face.left, face.right, face.top, kDarkGrey);
    vline(c, face.left, face.top, face.bottom, kDarkGrey);
    shift = 1;
  } else {
    bevel(c, face, kWhite, kDarkGrey, 1);
    const Rect deep = inset(face, 1);
    hline(c, deep.left, deep.right, deep.bottom - 1, kDarkGrey);
    vline(c, deep.right - 1, deep.top, deep.bottom, kDarkGrey);
  }
  // The classic drop-down mark: a triangle over a short bar.
  const Pixel mark = s.disabled ? kDarkGrey : kBlack;
  // A quarter of the face's shorter side, and at least 1 so a tiny button still has a mark. A 15 x
  // 15 face gives 3, so the triangle's rows are 7, 5, 3 and 1 pixels wide.
  const int half = std::max(1, std::min(face.width(), face.height()) / 4);
  const int cx = face.left + (face.width() - 1) / 2 + shift;
  const int cy = face.top + face.height() / 2 - 1 + shift;
  arrow(c, cx, cy, half, Arrow::down, mark);
  // Below the triangle's tip with one or two blank rows between: for half = 3 the tip is at cy + 1
  // and the bar at cy + 4. The bar is as wide as the triangle's base.
  const int bar_y = cy + (half + 1) / 2 + 2;
  hline(c, cx - half, cx + half + 1, bar_y, mark);
}

void FlatPainter::vertical_scroll_bar(const Canvas& canvas, const Rect& r, int thumb_top,
                                      int thumb_height, const PartState& s) const {
  const Canvas c = clipped_to(canvas, r);
  // The arrow boxes are square until the bar is shorter than twice its width; then they share the
  // height. At 16 x 20 each is 10 high and the track is empty.
  const int side = std::min(r.width(), r.height() / 2);
  const Rect up{r.left, r.top, r.right, r.top + side};
  const Rect down{r.left, r.bottom - side, r.right, r.bottom};
  const Rect track{r.left, up.bottom, r.right, down.top};
  fill_rect(c, track, kLightGrey);
  // Reaches one row into each arrow box, so track and box share a single black line instead of
  // showing two.
  frame_rect(c, {r.left, up.bottom - 1, r.right, down.top + 1}, kBlack);
  const Pixel mark = s.disabled ? kDarkGrey : kBlack;
  for (const auto& [box, direction] : {std::pair{up, Arrow::up}, std::pair{down, Arrow::down}}) {
    frame_rect(c, box, kBlack);
    const Rect face = inset(box, 1);
    fill_rect(c, face, kLightGrey);
    bevel(c, face, kWhite, kDarkGrey, 1);
    arrow(c, face.left + (face.width() - 1) / 2, face.top + face.height() / 2,
          std::max(1, face.width() / 4), direction, mark);
  }
  // thumb_top counts from the top of the track. The thumb's frame lies one row outside that span
  // at both ends, so at either end of its travel it merges with the arrow box's border. With the
  // track at 16 to 84, thumb_top 0 and thumb_height 20 give rows 15 to 37. The intersection stops
  // an out-of-range thumb from covering the arrows.
  if (!s.disabled && thumb_height > 0) {
    const Rect thumb = Rect{track.left, track.top + thumb_top - 1, track.right,
                            track.top + thumb_top + thumb_height + 1}
                           .intersect({track.left, track.top - 1, track.right, track.bottom + 1});
    frame_rect(c, thumb, kBlack);
    fill_rect(c, inset(thumb, 1), kLightGrey);
    bevel(c, inset(thumb, 1), kWhite, kDarkGrey, 1);
  }
}

Rect FlatPainter::window_frame(const Canvas& canvas, const Rect& r, unsigned long style,
                               std::string_view title, bool system_menu, const PartState& s,
                               const FrameMetrics& metrics) const {
  const Canvas c = clipped_to(canvas, r);
  // The parts:: qualifier is needed because the member of the same name hides the shared function
  // here. The last argument selects the flat dialog band.
  return parts::window_frame(c, r, style, title, system_menu, s, metrics, {false});
}

Rect FlatPainter::popup_frame(const Canvas& canvas, const Rect& r) const {
  const Canvas c = clipped_to(canvas, r);
  frame_rect(c, r, kBlack);
  return inset(r, 1);
}

void FlatPainter::menu_separator(const Canvas& canvas, const Rect& r) const {
  const Canvas c = clipped_to(canvas, r);
  // The line takes the middle row: in a separator 9 pixels high, the fifth.
  hline(c, r.left, r.right, r.top + r.height() / 2, kBlack);
}

}  // namespace platform::gdi
