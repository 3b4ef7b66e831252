// GDI objects and device contexts of one System.
#pragma once

#include "gdi/canvas.h"
#include "platform/types.h"

namespace platform::gdi {

class GdiState {
 public:
  HDC create_window_dc(const Canvas& canvas);
  void release_window_dc(HDC hdc);
  const Surface* icon_surface(HICON icon) const;
};

}  // namespace platform::gdi
