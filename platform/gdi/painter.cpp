/*
 * Supplies the colours both looks share and picks the painter object that draws a given look.
 */
#include "gdi/painter.h"

#include "gdi/painter_3d.h"
#include "gdi/painter_flat.h"
#include "gdi/painter_parts.h"

namespace platform::gdi {

using namespace parts;

Pixel Painter::window_background() const {
  return kWhite;
}
Pixel Painter::text_color(const PartState& s) const {
  return s.disabled ? kDarkGrey : kBlack;
}
Pixel Painter::highlight() const {
  return kNavy;
}
Pixel Painter::highlight_text() const {
  return kWhite;
}

const Painter& painter(Look look) {
  // Painters hold no state: one of each serves every System.
  static const FlatPainter flat;
  static const ThreeDPainter three_d;
  // A look other than three_d gets the flat painter; the cast gives both branches one common type.
  return look == Look::three_d ? static_cast<const Painter&>(three_d) : flat;
}

}  // namespace platform::gdi
