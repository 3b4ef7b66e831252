/*
 * Keeps GDI objects, device contexts and icons in three handle tables and carries out the calls on
 * them. A device context holds its objects by handle only, and each object's `selections` counts
 * the contexts that hold it; select_defaults, select_object and unselect_all keep that count, and
 * delete_object relies on it. Drawing starts from an HDC, which canvas() turns into a window's
 * canvas or the selected bitmap's surface. The constructor adds the stock objects first, since
 * every new context starts with some of them selected.
 */
#include "gdi/gdi_state.h"

#include <cstring>

namespace platform::gdi {

namespace {

constexpr int kMaxBitmapSide = 16384;

template <class T>
constexpr bool holds(const GdiObject& o) {
  return std::holds_alternative<T>(o.value);
}

}  // namespace

GdiState::GdiState(FontSource fonts, FrameMetrics frame) : fonts_(fonts), frame_(frame) {
  stock_[WHITE_BRUSH] = add_stock({BrushObject{0xFFFFFF}});
  stock_[LTGRAY_BRUSH] = add_stock({BrushObject{0xC0C0C0}});
  stock_[GRAY_BRUSH] = add_stock({BrushObject{0x808080}});
  stock_[DKGRAY_BRUSH] = add_stock({BrushObject{0x404040}});
  stock_[BLACK_BRUSH] = add_stock({BrushObject{0x000000}});
  stock_[NULL_BRUSH] = add_stock({BrushObject{0, true}});
  stock_[WHITE_PEN] = add_stock({PenObject{PS_SOLID, 1, 0xFFFFFF}});
  stock_[BLACK_PEN] = add_stock({PenObject{PS_SOLID, 1, 0x000000}});
  stock_[NULL_PEN] = add_stock({PenObject{PS_NULL, 1, 0}});
  stock_[SYSTEM_FONT] = add_stock({FontObject{"System", 8, true}});
  stock_[DEFAULT_GUI_FONT] = add_stock({FontObject{"MS Sans Serif", 8, false}});
  // Kept outside stock_, so no stock_object index reaches it, but flagged as stock like the
  // others: delete_object leaves it and live_counts skips it.
  default_bitmap_ = HBITMAP(add_stock({BitmapObject{Surface(1, 1, 0xFF000000u)}}));
}

HGDIOBJ GdiState::add_stock(GdiObject object) {
  object.stock = true;
  return HGDIOBJ(objects_.add(std::move(object)));
}

// Null both for a handle with no object and for an object of another kind, so callers need a
// single test.
template <class T>
T* GdiState::object_as(HGDIOBJ h) {
  GdiObject* o = objects_.find(h.value);
  return o != nullptr ? std::get_if<T>(&o->value) : nullptr;
}

template <class T>
const T* GdiState::object_as(HGDIOBJ h) const {
  const GdiObject* o = objects_.find(h.value);
  return o != nullptr ? std::get_if<T>(&o->value) : nullptr;
}

// ---- Objects ---------------------------------------------------------------------------------

HGDIOBJ GdiState::stock_object(int index) const {
  const auto it = stock_.find(index);
  return it != stock_.end() ? it->second : HGDIOBJ();
}

int GdiState::get_object(HGDIOBJ object, int size, void* buffer) const {
  const BitmapObject* bitmap = object_as<BitmapObject>(object);
  if (bitmap == nullptr) {
    return 0;  // only bitmaps have a description a program can read here
  }
  const int needed = static_cast<int>(sizeof(BITMAP));
  // A null buffer asks for the size only, whatever `size` says, so this comes before the size
  // check.
  if (buffer == nullptr) {
    return needed;
  }
  if (size <= 0) {
    return 0;
  }
  BITMAP info;
  info.bmWidth = bitmap->surface.width();
  info.bmHeight = bitmap->surface.height();
  // Four bytes for each 32-bit pixel, with no padding: a bitmap 10 wide reports 40.
  info.bmWidthBytes = info.bmWidth * 4;
  info.bmPlanes = 1;
  info.bmBitsPixel = 32;
  // A short buffer gets the leading bytes of the structure, and the result says how many.
  const int copied = size < needed ? size : needed;
  std::memcpy(buffer, &info, static_cast<std::size_t>(copied));
  return copied;
}

BOOL GdiState::delete_object(HGDIOBJ object) {
  GdiObject* o = objects_.find(object.value);
  if (o == nullptr) {
    return FALSE;
  }
  if (o->stock) {
    return TRUE;
  }
  // A context keeps only the handle, so removing a selected object would leave that context
  // pointing at an empty slot.
  if (o->selections > 0) {
    return FALSE;
  }
  objects_.remove(object.value);
  return TRUE;
}

// Points at the handle inside `dc` that matches the object's kind, so select_object can swap any
// kind with the same code. The last branch takes whatever is not a bitmap, brush or pen: a new
// kind in the variant would land in the font slot unless it gets a branch. The pointer is good
// only while `dc` stays where it is.
std::uint16_t* GdiState::slot_for(DeviceContext& dc, const GdiObject& object) {
  return std::visit(
      [&](const auto& value) -> std::uint16_t* {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, BitmapObject>) {
          return &dc.bitmap.value;
        } else if constexpr (std::is_same_v<T, BrushObject>) {
          return &dc.brush.value;
        } else if constexpr (std::is_same_v<T, PenObject>) {
          return &dc.pen.value;
        } else {
          return &dc.font.value;
        }
      },
      object.value);
}

// Returns the handle that was selected before, which the caller can select again to restore it, or
// null on refusal with nothing changed.
HGDIOBJ GdiState::select_object(HDC hdc, HGDIOBJ object) {
  DeviceContext* d = dc(hdc);
  GdiObject* o = objects_.find(object.value);
  if (d == nullptr || o == nullptr) {
    return HGDIOBJ();
  }
  if (holds<BitmapObject>(*o)) {
    // Only a memory DC draws into a bitmap, and a bitmap is drawn into by one DC at a time.
    if (!d->memory) {
      return HGDIOBJ();
    }
    // Must come before the next check: this bitmap's count is already 1 because of this very DC,
    // so selecting it again would be refused.
    if (HGDIOBJ(d->bitmap) == object) {
      return object;
    }
    // The default bitmap is exempt because every new memory DC starts with it, so several may hold
    // it at once.
    if (o->selections > 0 && HGDIOBJ(default_bitmap_) != object) {
      return HGDIOBJ();
    }
  }
  std::uint16_t* slot = slot_for(*d, *o);
  const HGDIOBJ previous(*slot);
  if (previous == object) {
    return previous;
  }
  // The old object gives up its count as the new one gains it; without this it could never be
  // deleted.
  if (GdiObject* old = objects_.find(previous.value)) {
    --old->selections;
  }
  ++o->selections;
  *slot = object.value;
  return previous;
}

HBITMAP GdiState::create_bitmap(Surface pixels) {
  if (pixels.width() <= 0 || pixels.height() <= 0) {
    return HBITMAP();
  }
  return HBITMAP(objects_.add({BitmapObject{std::move(pixels)}}));
}

HBITMAP GdiState::create_compatible_bitmap(HDC hdc, int width, int height) {
  // Sizes are checked before the Surface is made, so a huge request fails without allocating its
  // pixels.
  if (dc(hdc) == nullptr || width < 0 || height < 0 || width > kMaxBitmapSide ||
      height > kMaxBitmapSide) {
    return HBITMAP();
  }
  // A zero size gives the smallest bitmap there is, as the classic call does.
  return create_bitmap(Surface(width == 0 ? 1 : width, height == 0 ? 1 : height, 0xFF000000u));
}

HBRUSH GdiState::create_solid_brush(COLORREF color) {
  // The mask drops the top byte, so a stored colour can never equal kInvalidColor.
  return HBRUSH(objects_.add({BrushObject{color & 0xFFFFFF}}));
}

HPEN GdiState::create_pen(int style, int width, COLORREF color) {
  // Other styles fall back to a solid pen instead of failing, and a width below 1 becomes 1.
  if (style != PS_SOLID && style != PS_DOT && style != PS_NULL) {
    style = PS_SOLID;
  }
  return HPEN(objects_.add({PenObject{style, width < 1 ? 1 : width, color & 0xFFFFFF}}));
}

Surface* GdiState::bitmap_surface(HBITMAP h) {
  BitmapObject* b = object_as<BitmapObject>(HGDIOBJ(h));
  return b != nullptr ? &b->surface : nullptr;
}

const BrushObject* GdiState::brush(HBRUSH h) const {
  return object_as<BrushObject>(HGDIOBJ(h));
}

const PenObject* GdiState::pen(HPEN h) const {
  return object_as<PenObject>(HGDIOBJ(h));
}

const Font& GdiState::font(HFONT h) {
  const FontObject* f = object_as<FontObject>(HGDIOBJ(h));
  if (f == nullptr) {
    return fonts_.dialog_font();
  }
  return fonts_.font_for(f->family, f->point_size, f->bold);
}

// ---- Device contexts -------------------------------------------------------------------------

void GdiState::select_defaults(DeviceContext& d) {
  // Generic over the slot because each handle has its own type. It counts the selection as
  // select_object does, but has no previous object to release.
  const auto take = [&](HGDIOBJ h, auto& slot) {
    slot.value = h.value;
    if (GdiObject* o = objects_.find(h.value)) {
      ++o->selections;
    }
  };
  take(stock_object(WHITE_BRUSH), d.brush);
  take(stock_object(BLACK_PEN), d.pen);
  take(stock_object(SYSTEM_FONT), d.font);
  // A window DC keeps a null bitmap handle, as it draws through its canvas.
  if (d.memory) {
    take(HGDIOBJ(default_bitmap_), d.bitmap);
  }
}

HDC GdiState::create_compatible_dc(HDC reference) {
  // A null reference is accepted; one that names no live DC is refused.
  if (reference && dc(reference) == nullptr) {
    return HDC();
  }
  DeviceContext d;
  d.memory = true;
  select_defaults(d);
  const HDC h(dcs_.add(d));
  // The table was full. The defaults were already counted for `d`, so those counts are taken back;
  // add() received a copy, so `d` still has its handles.
  if (!h) {
    unselect_all(d);
  }
  return h;
}

void GdiState::unselect_all(DeviceContext& d) {
  // A window DC's null bitmap finds no object and is skipped. Clearing the handles afterwards
  // means a second call would not lower the counts again.
  for (HGDIOBJ h : {HGDIOBJ(d.bitmap), HGDIOBJ(d.brush), HGDIOBJ(d.pen), HGDIOBJ(d.font)}) {
    if (GdiObject* o = objects_.find(h.value)) {
      --o->selections;
    }
  }
  d.bitmap = HBITMAP();
  d.brush = HBRUSH();
  d.pen = HPEN();
  d.font = HFONT();
}

BOOL GdiState::delete_dc(HDC hdc) {
  DeviceContext* d = dc(hdc);
  if (d == nullptr || !d->memory) {
    return FALSE;
  }
  // Before the removal, because `d` points into the table's slot.
  unselect_all(*d);
  dcs_.remove(hdc.value);
  return TRUE;
}

HDC GdiState::create_window_dc(const Canvas& canvas) {
  DeviceContext d;
  d.memory = false;
  d.window_canvas = canvas;
  select_defaults(d);
  const HDC h(dcs_.add(d));
  if (!h) {
    unselect_all(d);
  }
  return h;
}

void GdiState::release_window_dc(HDC hdc) {
  DeviceContext* d = dc(hdc);
  if (d == nullptr || d->memory) {
    return;
  }
  unselect_all(*d);
  dcs_.remove(hdc.value);
}

bool GdiState::set_window_dc_canvas(HDC hdc, const Canvas& canvas) {
  DeviceContext* d = dc(hdc);
  if (d == nullptr || d->memory) {
    return false;
  }
  // Only the drawing target changes; selected objects, colours and position stay as they were.
  d->window_canvas = canvas;
  return true;
}

std::optional<Canvas> GdiState::canvas(HDC hdc) {
  DeviceContext* d = dc(hdc);
  if (d == nullptr) {
    return std::nullopt;
  }
  if (!d->memory) {
    return d->window_canvas;
  }
  Surface* s = bitmap_surface(d->bitmap);
  if (s == nullptr) {
    // The DC is valid but has no bitmap, so it gets an empty canvas rather than the nullopt that
    // marks a bad handle.
    return Canvas{};
  }
  return Canvas::whole(*s);
}

// ---- Icons -----------------------------------------------------------------------------------

HICON GdiState::create_icon(Surface pixels) {
  if (pixels.width() <= 0 || pixels.height() <= 0) {
    return HICON();
  }
  return HICON(icons_.add({std::move(pixels), false}));
}

HICON GdiState::shared_icon(const void* key, Surface pixels) {
  // An icon already made for this key wins, and `pixels` is then ignored, even when empty.
  if (HICON existing = find_shared_icon(key)) {
    return existing;
  }
  if (pixels.width() <= 0 || pixels.height() <= 0) {
    return HICON();
  }
  const HICON h(icons_.add({std::move(pixels), true}));
  // A failed add is not remembered, so a later call with the same key tries again.
  if (h) {
    shared_icons_[key] = h;
  }
  return h;
}

HICON GdiState::find_shared_icon(const void* key) const {
  const auto it = shared_icons_.find(key);
  return it != shared_icons_.end() ? it->second : HICON();
}

BOOL GdiState::destroy_icon(HICON icon) {
  const IconObject* i = icons_.find(icon.value);
  if (i == nullptr) {
    return FALSE;
  }
  if (i->shared) {
    return TRUE;  // a resource's icon lives as long as the program
  }
  icons_.remove(icon.value);
  return TRUE;
}

const Surface* GdiState::icon_surface(HICON icon) const {
  const IconObject* i = icons_.find(icon.value);
  return i != nullptr ? &i->surface : nullptr;
}

LiveCounts GdiState::live_counts() const {
  LiveCounts counts;
  // Window DCs count here as well as memory DCs, until they are released.
  counts.dcs = static_cast<int>(dcs_.size());
  objects_.for_each([&](const GdiObject& o) {
    if (o.stock) {
      return;
    }
    std::visit(
        [&](const auto& value) {
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, BitmapObject>) {
            ++counts.bitmaps;
          } else if constexpr (std::is_same_v<T, BrushObject>) {
            ++counts.brushes;
          } else if constexpr (std::is_same_v<T, PenObject>) {
            ++counts.pens;
          } else {
            ++counts.fonts;
          }
        },
        o.value);
  });
  icons_.for_each([&](const IconObject& i) { counts.icons += i.shared ? 0 : 1; });
  return counts;
}

}  // namespace platform::gdi
