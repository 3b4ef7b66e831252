// The window that shows an open menu: its layout (where each item sits), its painting, and the
// window class behind it. The tracking code owns what is highlighted; this window only shows it.
#pragma once

#include <vector>

#include "gdi/canvas.h"
#include "user/menu_table.h"
#include "user/services.h"

namespace platform {

inline constexpr char kMenuPopupClass[] = "#32768";

struct MenuLayout {
  int width = 0;
  int height = 0;
  std::vector<Rect> item_rects;  // client coordinates, one per item
  int text_left = 0;
  int accelerator_left = 0;  // where the text after a tab starts
};

MenuLayout layout_menu(const std::vector<MenuItem>& items, Look look);
// The item under the point (client coordinates), or -1.
int menu_item_at(const MenuLayout& layout, int x, int y);

// What the popup window shows; set on the window right after it is made.
struct MenuPopupData : WindowData {
  std::vector<MenuItem> items;
  MenuLayout layout;
  Look look = Look::flat;
  int highlighted = -1;
  bool cancelled = false;  // the window system cancelled the menu (the program lost the focus)
};

void paint_menu(const gdi::Canvas& canvas, const MenuPopupData& menu);

}  // namespace platform
