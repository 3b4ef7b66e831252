/*
 * Measures, draws and hit-tests popup menus. layout_menu turns the items into rectangles and text
 * columns relative to the popup's top left corner. paint_menu and menu_item_at both read that
 * layout, so what is drawn and what is hit agree. Its item_rects run parallel to the items, so a
 * change to the items needs a new layout. The window procedure paints from the data attached to
 * the window, and on WM_CANCELMODE sets a flag there for the tracking loop.
 */
#include "user/menu_popup.h"

#include <algorithm>
#include <string_view>

#include "gdi/gdi_state.h"
#include "gdi/painter.h"
#include "gdi/text.h"
#include "platform/user.h"
#include "user/message_box.h"

namespace platform {
namespace {

// Both parts are views into the item's own string and must not outlive it.
struct ItemText {
  std::string_view label;
  std::string_view accelerator;  // after the first tab; empty when there is none
};

ItemText split_at_tab(std::string_view text) {
  const auto tab = text.find('\t');
  if (tab == std::string_view::npos)
    return {text, {}};
  return {text.substr(0, tab), text.substr(tab + 1)};
}

// The frame's inner rectangle for a popup of the given size, found by drawing it on nothing.
Rect popup_inner_rect(Look look, int width, int height) {
  return gdi::painter(look).popup_frame(gdi::Canvas{}, Rect{0, 0, width, height});
}

int item_height(const gdi::Font& font) {
  return font.height() + 5;
}
int separator_height(const gdi::Font& font) {
  return item_height(font) / 2;
}

void draw_check_mark(const gdi::Canvas& c, const Rect& item, int left, Pixel color) {
  const int size = std::min(item.height() - 6, 8);
  const int x = left;
  const int y = item.top + (item.height() - size) / 2;
  for (int i = 0; i < size; ++i) {
    const int px = x + i;
    // The first third of the columns goes down and the rest climbs. With size 8, columns 0 and 1
    // are centred at y + 4 and y + 5, then columns 2 to 7 rise from y + 7 to y + 2.
    const int py = i < size / 3 ? y + size / 2 + i : y + size - 1 - (i - size / 3);
    gdi::vline(c, px, py - 1, py + 1, color);
  }
}

void paint_item(const gdi::Canvas& c, const MenuPopupData& menu, std::size_t index) {
  const MenuItem& item = menu.items[index];
  const Rect& r = menu.layout.item_rects[index];
  const gdi::Painter& painter = gdi::painter(menu.look);
  if (item.is_separator()) {
    painter.menu_separator(c, r);
    return;
  }
  const bool hot = static_cast<int>(index) == menu.highlighted;
  gdi::PartState state;
  // MF_GRAYED alone decides the dimmed look; an item with just MF_DISABLED is drawn like an
  // ordinary one.
  state.disabled = (item.flags & MF_GRAYED) != 0;
  state.hot = hot;
  Pixel text_color = painter.text_color(state);
  if (hot) {
    gdi::fill_rect(c, r, painter.highlight());
    // A grayed item keeps its disabled colour even on the highlight bar, so it still reads as
    // unavailable.
    if (!state.disabled)
      text_color = painter.highlight_text();
  }
  const gdi::Font& font = gdi::dialog_font();
  const int y = r.top + (r.height() - font.height()) / 2;
  const ItemText text = split_at_tab(item.text);
  font.draw(c, menu.layout.text_left, y, text.label, text_color);
  if (!text.accelerator.empty()) {
    font.draw(c, menu.layout.accelerator_left, y, text.accelerator, text_color);
  }
  if (item.flags & MF_CHECKED)
    draw_check_mark(c, r, r.left + 3, text_color);
}

LRESULT on_paint(HWND hwnd) {
  PAINTSTRUCT paint;
  const HDC hdc = BeginPaint(hwnd, &paint);
  // BeginPaint and EndPaint run even when the window has no menu data, because they are what marks
  // the window as painted.
  if (const auto* menu = window_data<MenuPopupData>(hwnd))
    paint_menu(gdi::GdiState::current().canvas(hdc).value_or(gdi::Canvas{}), *menu);
  EndPaint(hwnd, &paint);
  return 0;
}

LRESULT CALLBACK menu_popup_procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      return on_paint(hwnd);
    case WM_ERASEBKGND:
      // Claims the background as erased: paint_menu fills the whole inside itself, and erasing
      // first would only flicker.
      return 1;
    case WM_CANCELMODE:
      if (auto* menu = window_data<MenuPopupData>(hwnd)) {
        menu->cancelled = true;
        PostMessage(hwnd, WM_NULL, 0, 0);  // so the tracking loop looks again
      }
      return DefWindowProc(hwnd, message, wParam, lParam);
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

MenuLayout layout_menu(const std::vector<MenuItem>& items, Look look) {
  const gdi::Font& font = gdi::dialog_font();
  const int margin = font.height();  // room for a check mark on the left, air on the right
  int label_width = 0;
  int accelerator_width = 0;
  int content_height = 0;
  for (const MenuItem& item : items) {
    if (item.is_separator()) {
      content_height += separator_height(font);
      continue;
    }
    const ItemText text = split_at_tab(item.text);
    label_width = std::max(label_width, font.text_width(text.label));
    if (!text.accelerator.empty()) {
      accelerator_width = std::max(accelerator_width, font.text_width(text.accelerator));
    }
    content_height += item_height(font);
  }
  // The gap is added only if some item has an accelerator, so a menu without them stays narrow.
  const int gap = accelerator_width > 0 ? 2 * font.average_char_width() : 0;
  const int content_width = margin + label_width + gap + accelerator_width + margin;

  // The frame's thickness, taken from a probe, so both looks get their own.
  const Rect probe = popup_inner_rect(look, 100, 100);
  MenuLayout layout;
  // If the probe's inside runs from 3 to 97, the frame adds 3 + (100 - 97) = 6 to the width.
  layout.width = content_width + probe.left + (100 - probe.right);
  layout.height = content_height + probe.top + (100 - probe.bottom);
  layout.text_left = probe.left + margin;
  // Accelerators share one column, placed to the right of the widest label.
  layout.accelerator_left = layout.text_left + label_width + gap;
  int y = probe.top;
  for (const MenuItem& item : items) {
    const int h = item.is_separator() ? separator_height(font) : item_height(font);
    // Each rectangle spans the full content width and touches the next, so the margins belong to
    // the item and no gaps lie between rows.
    layout.item_rects.push_back(Rect{probe.left, y, probe.left + content_width, y + h});
    y += h;
  }
  return layout;
}

// A separator's index is returned like any other, so the caller has to check what it hit; -1 means
// the frame or outside.
int menu_item_at(const MenuLayout& layout, int x, int y) {
  for (std::size_t i = 0; i < layout.item_rects.size(); ++i) {
    if (layout.item_rects[i].contains(x, y))
      return static_cast<int>(i);
  }
  return -1;
}

void paint_menu(const gdi::Canvas& canvas, const MenuPopupData& menu) {
  const gdi::Painter& painter = gdi::painter(menu.look);
  const Rect inner = painter.popup_frame(canvas, Rect{0, 0, menu.layout.width, menu.layout.height});
  gdi::fill_rect(canvas, inner, painter.window_background());
  for (std::size_t i = 0; i < menu.items.size(); ++i)
    paint_item(canvas, menu, i);
}

void register_menu_classes() {
  WNDCLASS menu_class;
  // CS_SAVEBITS also marks the window as a popup for the input code: pressing it does not make it
  // the active window, and it gets WM_CANCELMODE when another window takes the capture.
  menu_class.style = CS_SAVEBITS | CS_DBLCLKS;
  menu_class.lpfnWndProc = menu_popup_procedure;
  menu_class.lpszClassName = kMenuPopupClass;
  RegisterClass(&menu_class);
  register_message_box_classes();
}

}  // namespace platform
