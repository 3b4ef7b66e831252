#include "user/menu_table.h"

#include "platform/user.h"
#include "user/system.h"

namespace platform {

bool MenuItem::is_separator() const {
  return (flags & MF_SEPARATOR) != 0;
}

bool MenuItem::is_choosable() const {
  return (flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) == 0;
}

WORD MenuTable::next_handle() {
  for (unsigned tries = 0; tries < 0xFFFF; ++tries) {
    last_handle_ = static_cast<WORD>(last_handle_ == 0xFFFF ? 1 : last_handle_ + 1);
    if (!menus_.contains(last_handle_))
      return last_handle_;
  }
  return 0;
}

HMENU MenuTable::create() {
  const WORD value = next_handle();
  if (value == 0)
    return HMENU();
  menus_.emplace(value, Menu{});
  return HMENU(value);
}

Menu* MenuTable::find(HMENU menu) {
  const auto found = menus_.find(menu.value);
  return found == menus_.end() ? nullptr : &found->second;
}

bool MenuTable::destroy(HMENU menu) {
  const auto found = menus_.find(menu.value);
  if (found == menus_.end())
    return false;
  if (found->second.system_menu_of)
    system_menus_.erase(found->second.system_menu_of.value);
  menus_.erase(found);
  return true;
}

HMENU MenuTable::system_menu(HWND hwnd) const {
  const auto found = system_menus_.find(hwnd.value);
  return found == system_menus_.end() ? HMENU() : HMENU(found->second);
}

void MenuTable::set_system_menu(HWND hwnd, HMENU menu) {
  destroy_system_menu(hwnd);
  if (Menu* m = find(menu)) {
    m->system_menu_of = hwnd;
    system_menus_[hwnd.value] = menu.value;
  }
}

void MenuTable::destroy_system_menu(HWND hwnd) {
  const HMENU menu = system_menu(hwnd);
  if (menu)
    destroy(menu);
}

MenuTable& menu_table() {
  return System::current().area_state<MenuTable>();
}

}  // namespace platform
