// The menus of one System: each HMENU and the items it holds, and which menu is a window's system
// menu.
//
// Menus live in a checked handle table of their own range: a destroyed menu's handle, or a window's
// or GDI object's, is refused rather than taken for a menu.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/handle_table.h"
#include "platform/types.h"

namespace platform {

struct MenuItem {
  UINT flags = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR
  UINT id = 0;     // 0 for a separator
  std::string text;

  bool is_separator() const;
  bool is_choosable() const;  // neither a separator nor grayed nor disabled
};

struct Menu {
  std::vector<MenuItem> items;
  HWND system_menu_of;  // the window whose system menu this is; null for others
};

class MenuTable {
 public:
  HMENU create();
  // Nullptr for a handle that names no live menu.
  Menu* find(HMENU menu);
  bool destroy(HMENU menu);

  // The window's system menu, or a null handle when it has none yet.
  HMENU system_menu(HWND hwnd) const;
  void set_system_menu(HWND hwnd, HMENU menu);
  void destroy_system_menu(HWND hwnd);

 private:
  HandleTable<Menu> menus_{handle_ranges::kMenus};
  std::map<WORD, WORD> system_menus_;  // window handle value to menu handle value
};

// The current System's menus.
MenuTable& menu_table();

}  // namespace platform
