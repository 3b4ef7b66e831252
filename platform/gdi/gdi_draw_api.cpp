// The classic drawing calls: block transfers, rectangles, lines, pixels and icons.
#include <cstdlib>

#include "gdi/gdi_state.h"
#include "platform/gdi.h"
#include "platform/user.h"

using platform::Pixel;
using platform::Rect;
using platform::Surface;
using platform::gdi::BlitOp;
using platform::gdi::Canvas;
using platform::gdi::GdiState;
using platform::gdi::to_colorref;
using platform::gdi::to_pixel;

namespace {

GdiState& gdi() {
  return GdiState::current();
}

Rect to_rect(const RECT& r) {
  return {r.left, r.top, r.right, r.bottom};
}

// The brush's colour, or nothing for a hollow brush. False for a handle that is no brush.
bool brush_color(HBRUSH brush, std::optional<Pixel>& color) {
  const platform::gdi::BrushObject* b = gdi().brush(brush);
  if (b == nullptr) {
    return false;
  }
  // A hollow brush is still a success: callers test the return value for a bad handle and the
  // colour for whether to paint.
  color = b->hollow ? std::nullopt : std::optional<Pixel>(to_pixel(b->color));
  return true;
}

std::optional<BlitOp> source_op(DWORD rop) {
  switch (rop) {
    case SRCCOPY:
      return BlitOp::copy;
    case SRCPAINT:
      return BlitOp::paint;
    case SRCAND:
      return BlitOp::and_;
    case SRCINVERT:
      return BlitOp::invert;
    default:
      return std::nullopt;
  }
}

void plot_pen(const Canvas& c, int x, int y, int width, Pixel color) {
  if (width <= 1) {
    platform::gdi::set_pixel(c, x, y, color);
    return;
  }
  // Width 3 covers x - 1 to x + 1; width 4 covers x - 1 to x + 2, the extra pixel going right and
  // down.
  const int before = (width - 1) / 2;
  platform::gdi::fill_rect(c, {x - before, y - before, x - before + width, y - before + width},
                           color);
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop) {
  const std::optional<Canvas> target = gdi().canvas(dest);
  if (!target || width < 0 || height < 0) {
    return FALSE;
  }
  const Rect area{x, y, x + width, y + height};
  // The fills need no source, so they finish before the source handle is looked up and a null one
  // is accepted.
  switch (rop) {
    case BLACKNESS:
      platform::gdi::fill_rect(*target, area, 0xFF000000u);
      return TRUE;
    case WHITENESS:
      platform::gdi::fill_rect(*target, area, 0xFFFFFFFFu);
      return TRUE;
    case PATCOPY: {
      std::optional<Pixel> color;
      // dc(dest) cannot be null here, because canvas(dest) has already found it.
      if (!brush_color(gdi().dc(dest)->brush, color)) {
        return FALSE;
      }
      if (color) {
        platform::gdi::fill_rect(*target, area, *color);
      }
      return TRUE;
    }
    default:
      break;
  }
  const std::optional<BlitOp> op = source_op(rop);
  const std::optional<Canvas> from = gdi().canvas(source);
  if (!op || !from) {
    return FALSE;
  }
  // A source without a surface has nothing to read; that counts as success and leaves the target
  // unchanged.
  if (from->surface == nullptr) {
    return TRUE;
  }
  // Read only inside the source's own area; what lies outside it leaves the target as it was.
  const Rect wanted = Rect{sourceX, sourceY, sourceX + width, sourceY + height}.offset(
      from->origin_x, from->origin_y);
  const Rect readable = wanted.intersect(from->clip).intersect(from->surface->bounds());
  if (readable.empty()) {
    return TRUE;
  }
  // The target moves by as much as was cut off at the left and top. With origins at 0, sourceX -5,
  // width 20 and a source 10 wide, wanted spans -5 to 15 and readable 0 to 10, so the copy lands
  // at x + 5.
  platform::gdi::blit_with(*target, x + (readable.left - wanted.left),
                           y + (readable.top - wanted.top), *from->surface, readable, *op);
  return TRUE;
}

// Paints with the brush passed in, not the one selected in the DC. A hollow brush paints nothing
// and still returns 1.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  const std::optional<Canvas> c = gdi().canvas(hdc);
  std::optional<Pixel> color;
  if (!c || rect == nullptr || !brush_color(brush, color)) {
    return 0;
  }
  if (color) {
    platform::gdi::fill_rect(*c, to_rect(*rect), *color);
  }
  return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  const std::optional<Canvas> c = gdi().canvas(hdc);
  std::optional<Pixel> color;
  if (!c || rect == nullptr || !brush_color(brush, color)) {
    return 0;
  }
  if (color) {
    platform::gdi::frame_rect(*c, to_rect(*rect), *color);
  }
  return 1;
}

// Fills with the selected brush first and draws the pen over it, so the outline covers the edge of
// the fill. The corners may come in either order.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  const std::optional<Canvas> c = gdi().canvas(hdc);
  if (!c) {
    return FALSE;
  }
  const platform::gdi::DeviceContext& d = *gdi().dc(hdc);
  if (right < left) {
    std::swap(left, right);
  }
  if (bottom < top) {
    std::swap(top, bottom);
  }
  const Rect r{left, top, right, bottom};
  std::optional<Pixel> fill;
  if (brush_color(d.brush, fill) && fill) {
    platform::gdi::fill_rect(*c, r, *fill);
  }
  const platform::gdi::PenObject* pen = gdi().pen(d.pen);
  if (pen != nullptr && pen->style != PS_NULL) {
    const Pixel color = to_pixel(pen->color);
    // A wide pen grows inward, one ring per pass, and stops when the rings meet: a 5 x 5 rectangle
    // with a pen of width 4 gets rings 0, 1 and 2, the last a single pixel.
    for (int i = 0; i < pen->width && i * 2 < r.width() && i * 2 < r.height(); ++i) {
      const Rect edge{r.left + i, r.top + i, r.right - i, r.bottom - i};
      if (pen->style == PS_DOT) {
        platform::gdi::dotted_frame(*c, edge, color);
      } else {
        platform::gdi::frame_rect(*c, edge, color);
      }
    }
  }
  return TRUE;
}

BOOL MoveTo(HDC hdc, int x, int y) {
  platform::gdi::DeviceContext* d = gdi().dc(hdc);
  if (d == nullptr) {
    return FALSE;
  }
  d->position = {x, y};
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  const std::optional<Canvas> c = gdi().canvas(hdc);
  if (!c) {
    return FALSE;
  }
  platform::gdi::DeviceContext& d = *gdi().dc(hdc);
  const platform::gdi::PenObject* pen = gdi().pen(d.pen);
  const POINT from = d.position;
  // The position moves even when the pen draws nothing, so the next LineTo starts here; the old
  // one must be read first.
  d.position = {x, y};
  if (pen == nullptr || pen->style == PS_NULL) {
    return TRUE;
  }
  const Pixel color = to_pixel(pen->color);
  // Bresenham's line from the current position up to, not including, the end point.
  const int dx = std::abs(x - from.x);
  // Kept negative, so that error can hold the sum of both distances.
  const int dy = -std::abs(y - from.y);
  const int step_x = from.x < x ? 1 : -1;
  const int step_y = from.y < y ? 1 : -1;
  int error = dx + dy;
  int px = from.x;
  int py = from.y;
  for (int n = 0; px != x || py != y; ++n) {
    // A dotted pen plots the even steps, counted afresh in each call, so every segment begins with
    // a dot.
    if (pen->style != PS_DOT || (n & 1) == 0) {
      plot_pen(*c, px, py, pen->width, color);
    }
    // Both tests use this one value, taken before error changes, so a single pass can step
    // diagonally. From 0, 0 to 4, 2 (dx 4, dy -2, error 2) the points plotted are 0, 0; 1, 1; 2,
    // 1; and 3, 2.
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      px += step_x;
    }
    if (twice <= dx) {
      error += dx;
      py += step_y;
    }
  }
  return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  const std::optional<Canvas> c = gdi().canvas(hdc);
  // The clip and the bounds are in surface coordinates, so the origin is added for this test,
  // while set_pixel gets the caller's coordinates.
  if (!c || c->surface == nullptr ||
      !c->clip.intersect(c->surface->bounds()).contains(x + c->origin_x, y + c->origin_y)) {
    return platform::gdi::kInvalidColor;
  }
  platform::gdi::set_pixel(*c, x, y, to_pixel(color));
  // With the top byte masked off, a successful result cannot equal kInvalidColor.
  return color & 0xFFFFFF;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  const std::optional<Canvas> c = gdi().canvas(hdc);
  if (!c || c->surface == nullptr ||
      !c->clip.intersect(c->surface->bounds()).contains(x + c->origin_x, y + c->origin_y)) {
    return platform::gdi::kInvalidColor;
  }
  return to_colorref(platform::gdi::get_pixel(*c, x, y));
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  const std::optional<Canvas> c = gdi().canvas(hdc);
  const Surface* pixels = gdi().icon_surface(icon);
  if (!c || pixels == nullptr) {
    return FALSE;
  }
  platform::gdi::blit(*c, x, y, *pixels, pixels->bounds(), true);
  return TRUE;
}

// The outline is XORed in, so a second call with the same rectangle takes it off again. A bad
// handle or null rectangle is ignored, as there is no result to report it in.
void DrawFocusRect(HDC hdc, const RECT* rect) {
  const std::optional<Canvas> c = gdi().canvas(hdc);
  if (c && rect != nullptr) {
    platform::gdi::dotted_frame_xor(*c, to_rect(*rect));
  }
}
