// The grey 3D look.
#pragma once

#include "gdi/painter.h"

namespace platform::gdi {

// Adds no fields of its own: what a part looks like at a given moment arrives in the PartState and
// FrameMetrics arguments, and the overrides are const.
class ThreeDPainter final : public Painter {
 public:
  using Painter::window_frame;
  Pixel dialog_background() const override;
  void push_button(const Canvas& c, const Rect& r, std::string_view text,
                   const PartState& s) const override;
  void check_box(const Canvas& c, const Rect& r, std::string_view text,
                 const PartState& s) const override;
  void radio_button(const Canvas& c, const Rect& r, std::string_view text,
                    const PartState& s) const override;
  void group_box(const Canvas& c, const Rect& r, std::string_view text,
                 const PartState& s) const override;
  Rect field_border(const Canvas& c, const Rect& r, const PartState& s) const override;
  void combo_button(const Canvas& c, const Rect& r, const PartState& s) const override;
  void vertical_scroll_bar(const Canvas& c, const Rect& r, int thumb_top, int thumb_height,
                           const PartState& s) const override;
  // The override with explicit metrics. The base overload without them reads the current
  // GdiState's metrics and calls this one virtually. Declaring this name here would hide that
  // overload from calls made through ThreeDPainter, which is why the using-declaration at the top
  // of the class has to stay.
  Rect window_frame(const Canvas& c, const Rect& r, unsigned long style, std::string_view title,
                    bool system_menu, const PartState& s,
                    const FrameMetrics& metrics) const override;
  Rect popup_frame(const Canvas& c, const Rect& r) const override;
  void menu_separator(const Canvas& c, const Rect& r) const override;
};

}  // namespace platform::gdi
