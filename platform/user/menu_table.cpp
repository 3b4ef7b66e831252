/*
 * Keeps the menus behind their handles and a map from a window's handle value to its system
 * menu's. The link is held on both sides, in the map and in the menu's system_menu_of, so
 * destroying a menu by its own handle also clears the window's entry.
 */
#include "user/menu_table.h"

#include "platform/user.h"
#include "user/user_state.h"

namespace platform {

bool MenuItem::is_separator() const {
  return (flags & MF_SEPARATOR) != 0;
}

bool MenuItem::is_choosable() const {
  return (flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) == 0;
}

HMENU MenuTable::create() {
  return HMENU(menus_.add(Menu{}));
}

Menu* MenuTable::find(HMENU menu) {
  return menus_.find(menu.value);
}

bool MenuTable::destroy(HMENU menu) {
  Menu* found = find(menu);
  if (found == nullptr)
    return false;
  // Done before the removal, because the link is read from the menu itself.
  if (found->system_menu_of)
    system_menus_.erase(found->system_menu_of.value);
  return menus_.remove(menu.value);
}

HMENU MenuTable::system_menu(HWND hwnd) const {
  const auto found = system_menus_.find(hwnd.value);
  return found == system_menus_.end() ? HMENU() : HMENU(found->second);
}

void MenuTable::set_system_menu(HWND hwnd, HMENU menu) {
  // The old menu goes even if `menu` names nothing.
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
  return UserState::current().area_state<MenuTable>();
}

}  // namespace platform
