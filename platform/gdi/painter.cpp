#include "gdi/painter.h"

#include "gdi/painter_3d.h"
#include "gdi/painter_flat.h"

namespace platform::gdi {

const Painter& painter(Look look) {
  // Painters hold no state: one of each serves every System.
  static const FlatPainter flat;
  static const ThreeDPainter three_d;
  return look == Look::three_d ? static_cast<const Painter&>(three_d) : flat;
}

}  // namespace platform::gdi
