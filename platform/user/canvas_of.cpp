// The canvas behind a device context, for code that draws with the canvas primitives inside
// WM_PAINT.
#include "gdi/gdi_state.h"
#include "user/services.h"

namespace platform {

gdi::Canvas canvas_of(HDC hdc) {
  return gdi::GdiState::current().canvas(hdc).value_or(gdi::Canvas{});
}

}  // namespace platform
