// GDI objects and device contexts of one System.
//
// One table holds every GDI object (bitmaps, each a Surface; brushes; pens; fonts), because the
// generic calls (SelectObject, DeleteObject, GetObject) take any of them as HGDIOBJ; another holds
// device contexts and a third icons. A handle is checked against its table and its kind at every
// call: a stale, foreign or wrong-kind handle is refused with the classic failure result.
//
// A GdiState is the current one while it lives (the classic GDI functions act on it); the System
// makes one for its lifetime, and a test may make one of its own. It also holds the sizes of
// window frames, which the painters and the window system's geometry read.
//
// Device contexts are of two kinds. A memory DC (CreateCompatibleDC) draws into the bitmap
// selected into it and starts with a 1 x 1 stock bitmap. A window DC is made by the window system
// around a Canvas into a window's surface (create_window_dc) and given back with
// release_window_dc; the surface must outlive it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "base/current.h"
#include "base/handle_table.h"
#include "gdi/canvas.h"
#include "gdi/font_cache.h"
#include "gdi/frame_geometry.h"
#include "platform/gdi.h"

namespace platform::gdi {

// The objects a program made and has not yet freed (stock and shared objects excluded).
struct LiveCounts {
  int dcs = 0;
  int bitmaps = 0;
  int brushes = 0;
  int pens = 0;
  int fonts = 0;
  int icons = 0;
  friend bool operator==(const LiveCounts&, const LiveCounts&) = default;
};

struct BitmapObject {
  Surface surface;
};
struct BrushObject {
  COLORREF color = 0;
  bool hollow = false;
};
struct PenObject {
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
};
struct FontObject {
  std::string family;
  int point_size = 8;
  bool bold = false;
};

struct GdiObject {
  std::variant<BitmapObject, BrushObject, PenObject, FontObject> value;
  bool stock = false;
  int selections = 0;  // device contexts it is selected into
};

struct DeviceContext {
  bool memory = false;
  Canvas window_canvas;  // window DCs: where they draw
  HBITMAP bitmap;        // memory DCs: the bitmap drawn into
  HBRUSH brush;
  HPEN pen;
  HFONT font;
  COLORREF text_color = 0x000000;
  COLORREF background_color = 0xFFFFFF;
  int background_mode = 2;  // OPAQUE
  POINT position;
};

struct IconObject {
  Surface surface;  // with alpha: 0 where the icon is transparent
  bool shared = false;
};

// Colours: COLORREF is 0x00BBGGRR, a Pixel 0xAARRGGBB.
constexpr Pixel to_pixel(COLORREF c) {
  return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF to_colorref(Pixel p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}
inline constexpr COLORREF kInvalidColor = 0xFFFFFFFF;  // CLR_INVALID

class GdiState : public Current<GdiState> {
 public:
  static constexpr const char* kNoneCurrent =
      "platform: a GDI call was made with no System running\n";

  explicit GdiState(FontSource fonts = FontSource::system, FrameMetrics frame = {});

  FontCache& fonts() { return fonts_; }
  // The sizes of window frames, which the painters and the window's geometry read.
  const FrameMetrics& frame_metrics() const { return frame_; }

  // ---- Objects -----------------------------------------------------------------------------
  HGDIOBJ stock_object(int index) const;
  int get_object(HGDIOBJ object, int size, void* buffer) const;
  // Stock objects are left alone (TRUE); an object selected into a DC is refused (FALSE).
  BOOL delete_object(HGDIOBJ object);
  HGDIOBJ select_object(HDC hdc, HGDIOBJ object);

  HBITMAP create_bitmap(Surface pixels);  // null when the table is full or pixels empty
  HBITMAP create_compatible_bitmap(HDC hdc, int width, int height);
  HBRUSH create_solid_brush(COLORREF color);
  HPEN create_pen(int style, int width, COLORREF color);

  GdiObject* object(HGDIOBJ h) { return objects_.find(h.value); }
  Surface* bitmap_surface(HBITMAP h);
  const BrushObject* brush(HBRUSH h) const;
  const PenObject* pen(HPEN h) const;
  const Font& font(HFONT h);  // the dialog font for a bad handle

  // ---- Device contexts ---------------------------------------------------------------------
  HDC create_compatible_dc(HDC reference);
  BOOL delete_dc(HDC hdc);  // memory DCs only
  HDC create_window_dc(const Canvas& canvas);
  void release_window_dc(HDC hdc);  // window DCs only; others are left alone
  bool set_window_dc_canvas(HDC hdc, const Canvas& canvas);
  DeviceContext* dc(HDC hdc) { return dcs_.find(hdc.value); }
  // Where a DC draws: its window canvas, or the whole of its selected bitmap. Nullopt for a bad
  // handle.
  std::optional<Canvas> canvas(HDC hdc);

  // ---- Icons -------------------------------------------------------------------------------
  // A shared icon is made once per `key` (a resource) and returned again for the same key; it
  // is not counted as live and DestroyIcon leaves it.
  HICON create_icon(Surface pixels);
  HICON shared_icon(const void* key, Surface pixels);
  HICON find_shared_icon(const void* key) const;
  BOOL destroy_icon(HICON icon);
  const Surface* icon_surface(HICON icon) const;

  LiveCounts live_counts() const;

 private:
  HGDIOBJ add_stock(GdiObject object);
  template <class T>
  T* object_as(HGDIOBJ h);
  template <class T>
  const T* object_as(HGDIOBJ h) const;
  std::uint16_t* slot_for(DeviceContext& dc, const GdiObject& object);
  void unselect_all(DeviceContext& dc);
  void select_defaults(DeviceContext& dc);

  FontCache fonts_;
  FrameMetrics frame_;
  // Each table numbers its handles in a range of its own (0xFFFF stays free: HWND_BROADCAST).
  HandleTable<GdiObject> objects_{handle_ranges::kGdiObjects};
  HandleTable<DeviceContext> dcs_{handle_ranges::kDeviceContexts};
  HandleTable<IconObject> icons_{handle_ranges::kIcons};
  std::map<int, HGDIOBJ> stock_;
  HBITMAP default_bitmap_;  // the 1 x 1 bitmap each new memory DC starts with
  std::map<const void*, HICON> shared_icons_;
};

}  // namespace platform::gdi
