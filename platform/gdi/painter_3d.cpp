// The grey 3D look: light grey faces, raised and sunken edges in white and dark grey, sunken
// fields and check marks.
#include <algorithm>

#include "gdi/painter_3d.h"
#include "gdi/painter_parts.h"

namespace platform::gdi {

using namespace parts;

namespace {

// Two pixels of sunken edge, one clear, the seven of the check mark, one clear and two of edge: 2
// + 1 + 7 + 1 + 2 = 13.
constexpr int kBoxSize = 13;

// Seven rows of seven characters; check_box() loops over exactly that many, so a mark of another
// size needs its loops, its offset of 3 and kBoxSize changed as well.
constexpr const char* kCheckMark[] = {
    "......X", ".....XX", "X...XXX", "XX.XXX.", "XXXXX..", ".XXX...", "..X....",
};

// Outer edge white above left and black below right, inner edge grey below right.
void raised(const Canvas& c, const Rect& r) {
  bevel(c, r, kWhite, kBlack);
  const Rect in = inset(r, 1);
  // The inner edge has no light side, so the face colour must be filled in before this is called.
  // The vertical line stops one row short, where the horizontal one has already painted the
  // corner.
  hline(c, in.left, in.right, in.bottom - 1, kDarkGrey);
  vline(c, in.right - 1, in.top, in.bottom - 1, kDarkGrey);
}

// The edge is two pixels thick and lies inside r, so a caller fills the interior first and keeps
// its content two pixels in.
void sunken(const Canvas& c, const Rect& r) {
  bevel(c, r, kDarkGrey, kWhite);
  bevel(c, inset(r, 1), kBlack, kLightGrey);
}

void raised_box(const Canvas& c, const Rect& r) {
  fill_rect(c, r, kLightGrey);
  raised(c, r);
}

// The classic scroll-bar track: white and light grey pixels in a checkerboard.
void dither(const Canvas& c, const Rect& r) {
  fill_rect(c, r, kLightGrey);
  for (int y = r.top; y < r.bottom; ++y) {
    // The first column is chosen so that x + y is even for each white pixel: with left 10, row 5
    // starts at 11 and row 6 at 10. The pattern thus hangs on canvas coordinates and does not
    // shift when the track starts elsewhere.
    for (int x = r.left + ((y + r.left) & 1); x < r.right; x += 2) {
      set_pixel(c, x, y, kWhite);
    }
  }
}

}  // namespace

Pixel ThreeDPainter::dialog_background() const {
  return kLightGrey;
}

void ThreeDPainter::push_button(const Canvas& canvas, const Rect& r, std::string_view text,
                                const PartState& s) const {
  const Canvas c = clipped_to(canvas, r);
  if (r.empty()) {
    return;
  }
  Rect face = r;
  // The black frame takes one pixel from each side of the face, so the edge, the text area and the
  // focus frame all move inwards with it.
  if (s.is_default || s.pressed) {
    frame_rect(c, face, kBlack);
    face = inset(face, 1);
  }
  fill_rect(c, face, kLightGrey);
  Rect text_area = face;
  if (s.pressed) {
    // A pressed face has a plain dark edge in place of the raised one, and its text moves one
    // pixel right and down.
    frame_rect(c, face, kDarkGrey);
    text_area = text_area.offset(1, 1);
  } else {
    raised(c, face);
  }
  const Rect t = s.disabled ? embossed_label(c, text_area, text, false)
                            : label(c, text_area, text, kBlack, false);
  if (s.focused) {
    // Measured from the face and not from the shifted text area, so the dotted frame stays put
    // while the button is pressed.
    dotted_frame(c, inset(face, 3), kBlack);
    (void)t;
  }
}

void ThreeDPainter::check_box(const Canvas& canvas, const Rect& r, std::string_view text,
                              const PartState& s) const {
  const Canvas c = clipped_to(canvas, r);
  const BoxLayout l = box_layout(r, kBoxSize);
  // The fill covers the whole box, so it has to come before the sunken edge, which paints over its
  // outer two pixels.
  fill_rect(c, l.box, (s.pressed || s.disabled) ? kLightGrey : kWhite);
  sunken(c, l.box);
  if (s.checked) {
    const Pixel mark = s.disabled ? kDarkGrey : kBlack;
    for (int y = 0; y < 7; ++y) {
      for (int x = 0; x < 7; ++x) {
        if (kCheckMark[y][x] == 'X') {
          // The offset of 3 skips the two-pixel edge and one clear pixel.
          set_pixel(c, l.box.left + 3 + x, l.box.top + 3 + y, mark);
        }
      }
    }
  }
  const Rect t = s.disabled ? embossed_label(c, l.text_area, text, true)
                            : label(c, l.text_area, text, kBlack, true);
  // The focus frame goes around the label's rectangle, so without text none is drawn.
  if (s.focused && !text.empty()) {
    focus_around(c, t, r);
  }
}

void ThreeDPainter::radio_button(const Canvas& canvas, const Rect& r, std::string_view text,
                                 const PartState& s) const {
  const Canvas c = clipped_to(canvas, r);
  // Outer ring dark grey above left and white below right; inner ring black and light grey.
  static constexpr const char* kCircle[kRadioSize] = {
      "    dddd    ", "  ddkkkkdd  ", " dkk....kkw ", " dk......lw ",
      "dk........lw", "dk........lw", "dk........lw", "dk........lw",
      " dl......lw ", " dll....llw ", "  wwllllww  ", "    wwww    ",
  };
  const BoxLayout l = box_layout(r, kRadioSize);
  // The letters are those used in kCircle; a new letter in the map needs its colour added here.
  // The box was laid out with the same kRadioSize that gives the map its rows.
  draw_radio_map(c, l.box.left, l.box.top, kCircle,
                 {{'d', kDarkGrey}, {'k', kBlack}, {'l', kLightGrey}, {'w', kWhite}},
                 (s.pressed || s.disabled) ? kLightGrey : kWhite, s.checked,
                 s.disabled ? kDarkGrey : kBlack, false);
  const Rect t = s.disabled ? embossed_label(c, l.text_area, text, true)
                            : label(c, l.text_area, text, kBlack, true);
  if (s.focused && !text.empty()) {
    focus_around(c, t, r);
  }
}

void ThreeDPainter::group_box(const Canvas& canvas, const Rect& r, std::string_view text,
                              const PartState& s) const {
  const Canvas c = clipped_to(canvas, r);
  const Font& font = dialog_font();
  // The top edge runs through the middle of the text line: with a font 16 high it lies 8 below
  // r.top.
  const int line_y = r.top + font.height() / 2;
  const Rect frame{r.left, line_y, r.right, r.bottom};
  // A white frame one pixel right and down of a dark grey one looks like an etched groove. The
  // grey one is drawn second so that it wins at the pixels where the two cross.
  frame_rect(c, {frame.left + 1, frame.top + 1, frame.right, frame.bottom}, kWhite);
  frame_rect(c, {frame.left, frame.top, frame.right - 1, frame.bottom - 1}, kDarkGrey);
  if (!text.empty()) {
    const int width = prefixed_width(font, text);
    // The gap leaves two pixels on either side of the text: with width 40 it spans 6 to 50 from
    // r.left and the text 8 to 48. The limit at r.right - 2 keeps long text from wiping out the
    // two columns of the right edge.
    const Rect gap{r.left + 6, r.top, std::min(r.right - 2, r.left + 10 + width),
                   r.top + font.height()};
    // Erases the frame line behind the text, so it must follow the frames and precede the label.
    fill_rect(c, gap, dialog_background());
    const Rect area{gap.left + 2, gap.top, gap.right, gap.bottom};
    if (s.disabled) {
      embossed_label(c, area, text, true);
    } else {
      label(c, area, text, kBlack, true);
    }
  }
}

Rect ThreeDPainter::field_border(const Canvas& canvas, const Rect& r, const PartState& s) const {
  const Canvas c = clipped_to(canvas, r);
  sunken(c, r);
  // Two pixels is the thickness of the sunken edge. The interior is not filled here.
  return inset(r, 2);
}

void ThreeDPainter::combo_button(const Canvas& canvas, const Rect& r, const PartState& s) const {
  const Canvas c = clipped_to(canvas, r);
  fill_rect(c, r, kLightGrey);
  int shift = 0;
  if (s.pressed) {
    frame_rect(c, r, kDarkGrey);
    shift = 1;
  } else {
    raised(c, r);
  }
  // A fifth of the shorter side, but at least 1 so a tiny button still has an arrow: 16 by 18
  // gives 3.
  const int half = std::max(1, std::min(r.width(), r.height()) / 5);
  arrow(c, r.left + (r.width() - 1) / 2 + shift, r.top + r.height() / 2 + shift, half, Arrow::down,
        s.disabled ? kDarkGrey : kBlack);
}

void ThreeDPainter::vertical_scroll_bar(const Canvas& canvas, const Rect& r, int thumb_top,
                                        int thumb_height, const PartState& s) const {
  const Canvas c = clipped_to(canvas, r);
  // The arrow boxes are as high as the bar is wide until the two no longer fit; then they share
  // the height. A bar 16 wide and 20 high gets boxes of 10 and an empty track.
  const int side = std::min(r.width(), r.height() / 2);
  const Rect up{r.left, r.top, r.right, r.top + side};
  const Rect down{r.left, r.bottom - side, r.right, r.bottom};
  const Rect track{r.left, up.bottom, r.right, down.top};
  dither(c, track);
  const Pixel mark = s.disabled ? kDarkGrey : kBlack;
  for (const auto& [box, direction] : {std::pair{up, Arrow::up}, std::pair{down, Arrow::down}}) {
    raised_box(c, box);
    arrow(c, box.left + (box.width() - 1) / 2, box.top + box.height() / 2,
          std::max(1, box.width() / 5), direction, mark);
  }
  // A disabled bar, or one with no thumb height, shows the bare track.
  if (!s.disabled && thumb_height > 0) {
    // thumb_top counts from the track's top, below the up arrow. The intersection keeps the thumb
    // off the arrows: in a track from 16 to 84, a top of 60 and a height of 20 give 76 to 96, cut
    // to 84.
    const Rect thumb =
        Rect{track.left, track.top + thumb_top, track.right, track.top + thumb_top + thumb_height}
            .intersect(track);
    raised_box(c, thumb);
  }
}

Rect ThreeDPainter::window_frame(const Canvas& canvas, const Rect& r, unsigned long style,
                                 std::string_view title, bool system_menu, const PartState& s,
                                 const FrameMetrics& metrics) const {
  const Canvas c = clipped_to(canvas, r);
  // The parts:: prefix is needed, since the plain name would find this class's own member instead
  // of the shared function.
  return parts::window_frame(c, r, style, title, system_menu, s, metrics, {true});
}

Rect ThreeDPainter::popup_frame(const Canvas& canvas, const Rect& r) const {
  const Canvas c = clipped_to(canvas, r);
  // Only the one-pixel edge is painted; the interior keeps what it held.
  frame_rect(c, r, kBlack);
  return inset(r, 1);
}

void ThreeDPainter::menu_separator(const Canvas& canvas, const Rect& r) const {
  const Canvas c = clipped_to(canvas, r);
  // The dark and the white row straddle the middle: a height of 8 puts them in rows 3 and 4.
  const int y = r.top + r.height() / 2 - 1;
  hline(c, r.left, r.right, y, kDarkGrey);
  hline(c, r.left, r.right, y + 1, kWhite);
}

}  // namespace platform::gdi
