// The window frame drawn with the current System's metrics.
#include "gdi/painter.h"
#include "user/system.h"

namespace platform::gdi {

Rect Painter::window_frame(const Canvas& c, const Rect& r, unsigned long style,
                           std::string_view title, bool system_menu, const PartState& s) const {
  return window_frame(c, r, style, title, system_menu, s, System::current().metrics());
}

}  // namespace platform::gdi
