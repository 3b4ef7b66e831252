// The window frame drawn with the current GdiState's frame metrics.
#include "gdi/gdi_state.h"
#include "gdi/painter.h"

namespace platform::gdi {

Rect Painter::window_frame(const Canvas& c, const Rect& r, unsigned long style,
                           std::string_view title, bool system_menu, const PartState& s) const {
  return window_frame(c, r, style, title, system_menu, s, GdiState::current().frame_metrics());
}

}  // namespace platform::gdi
