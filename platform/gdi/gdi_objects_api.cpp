// The classic calls on GDI objects and device contexts, each checking its handles in the current
// GdiState.
#include "gdi/gdi_state.h"
#include "platform/gdi.h"

using platform::gdi::GdiState;

namespace {

GdiState& gdi() {
  return GdiState::current();
}

}  // namespace

HGDIOBJ GetStockObject(int object) {
  return gdi().stock_object(object);
}

// A null buffer asks for the size needed, whatever `size` holds; a handle that is not a bitmap
// gives 0.
int GetObject(HGDIOBJ object, int size, LPVOID buffer) {
  return gdi().get_object(object, size, buffer);
}

BOOL DeleteObject(HGDIOBJ object) {
  return gdi().delete_object(object);
}

// Returns the object selected before. A caller selects that one back before passing its own to
// DeleteObject, which refuses an object still selected.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  return gdi().select_object(hdc, object);
}

// A null reference is accepted, but any other must name a live device context.
HDC CreateCompatibleDC(HDC reference) {
  return gdi().create_compatible_dc(reference);
}

BOOL DeleteDC(HDC hdc) {
  return gdi().delete_dc(hdc);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  return gdi().create_compatible_bitmap(hdc, width, height);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  return gdi().create_solid_brush(color);
}

HPEN CreatePen(int style, int width, COLORREF color) {
  return gdi().create_pen(style, width, color);
}

// The top byte is cleared before storing, so the previous colour returned here cannot be mistaken
// for kInvalidColor.
COLORREF SetTextColor(HDC hdc, COLORREF color) {
  platform::gdi::DeviceContext* d = gdi().dc(hdc);
  if (d == nullptr) {
    return platform::gdi::kInvalidColor;
  }
  const COLORREF previous = d->text_color;
  d->text_color = color & 0xFFFFFF;
  return previous;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  platform::gdi::DeviceContext* d = gdi().dc(hdc);
  if (d == nullptr) {
    return platform::gdi::kInvalidColor;
  }
  const COLORREF previous = d->background_color;
  d->background_color = color & 0xFFFFFF;
  return previous;
}

// Both accepted modes are nonzero, so a result of 0 means the handle or the mode was refused and
// nothing changed.
int SetBkMode(HDC hdc, int mode) {
  platform::gdi::DeviceContext* d = gdi().dc(hdc);
  if (d == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) {
    return 0;
  }
  const int previous = d->background_mode;
  d->background_mode = mode;
  return previous;
}
