// The two looks: the flat classic one (white dialogs, black frames) and the grey 3D one. Controls
// and the window system ask the painter for every bevel, frame, face and mark; none draws its own
// edges. Switching the look means switching the painter.
#pragma once

#include <string_view>

#include "gdi/canvas.h"
#include "gdi/frame_geometry.h"
#include "gdi/look.h"
#include "gdi/text.h"

namespace platform::gdi {

struct PartState {
  bool pressed = false;
  bool focused = false;
  bool disabled = false;
  bool checked = false;
  bool is_default = false;
  bool active = true;  // window captions
  bool hot = false;    // a highlighted menu item or list item
};

class Painter {
 public:
  virtual ~Painter() = default;
  virtual Pixel dialog_background() const = 0;  // white (flat) or light grey (3D)
  // The colours both looks share.
  Pixel window_background() const;             // edit and list fields: white
  Pixel text_color(const PartState& s) const;  // black, or grey when disabled
  Pixel highlight() const;                     // selected list item / menu item background
  Pixel highlight_text() const;

  // Buttons: the face with its text centred; check box and radio button: the box or circle with
  // its text to the right; group box: the frame with its text in the top edge.
  virtual void push_button(const Canvas& c, const Rect& r, std::string_view text,
                           const PartState& s) const = 0;
  virtual void check_box(const Canvas& c, const Rect& r, std::string_view text,
                         const PartState& s) const = 0;
  virtual void radio_button(const Canvas& c, const Rect& r, std::string_view text,
                            const PartState& s) const = 0;
  virtual void group_box(const Canvas& c, const Rect& r, std::string_view text,
                         const PartState& s) const = 0;
  // The border of an edit field, list box or combo box (WS_BORDER); returns the inner rectangle.
  virtual Rect field_border(const Canvas& c, const Rect& r, const PartState& s) const = 0;
  // The drop-down arrow button of a combo box.
  virtual void combo_button(const Canvas& c, const Rect& r, const PartState& s) const = 0;
  // A vertical scroll bar: arrows, track and thumb (thumb_top/thumb_height in pixels of the track).
  virtual void vertical_scroll_bar(const Canvas& c, const Rect& r, int thumb_top, int thumb_height,
                                   const PartState& s) const = 0;
  // A top-level window's frame and caption (for WS_CAPTION), with the system-menu box when
  // `system_menu`; the caption text centred. Returns the client rectangle, the same as
  // frame_geometry(r, style, system_menu, metrics).client. This form reads the caption height and
  // border width from the current GdiState's frame metrics; the other takes them.
  Rect window_frame(const Canvas& c, const Rect& r, unsigned long style, std::string_view title,
                    bool system_menu, const PartState& s) const;
  virtual Rect window_frame(const Canvas& c, const Rect& r, unsigned long style,
                            std::string_view title, bool system_menu, const PartState& s,
                            const FrameMetrics& metrics) const = 0;
  // Popup frames (menus, drop-down lists).
  virtual Rect popup_frame(const Canvas& c, const Rect& r) const = 0;
  virtual void menu_separator(const Canvas& c, const Rect& r) const = 0;
};

const Painter& painter(Look look);

}  // namespace platform::gdi
