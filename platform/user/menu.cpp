// The classic menu functions on top of the menu table.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/utf8.h"
#include "gdi/text.h"
#include "platform/user.h"
#include "user/menu_table.h"
#include "user/services.h"
#include "user/user_state.h"

namespace platform {
namespace {

// Tells "not found" apart from 0, which is a valid id and a valid set of flags.
constexpr UINT kNoItem = 0xFFFFFFFFu;

void append_item(Menu& menu, UINT flags, UINT id, std::string_view text) {
  menu.items.push_back(MenuItem{flags, id, std::string(text)});
}

// A dialog window's own items: "Move" and "Close".
void add_default_system_items(Menu& menu) {
  append_item(menu, MF_STRING, SC_MOVE, "Move");
  append_item(menu, MF_STRING, SC_CLOSE, "Close\tAlt+F4");
}

// By position, `item` is a zero-based index that counts separators. Otherwise it is an id and the
// first match wins; separators are passed over, since they carry id 0 and would answer a search
// for 0. The pointer leads into menu.items, so appending an item may invalidate it.
const MenuItem* find_item(const Menu& menu, UINT item, UINT flags) {
  if (flags & MF_BYPOSITION) {
    return item < menu.items.size() ? &menu.items[item] : nullptr;
  }
  const auto found = std::find_if(menu.items.begin(), menu.items.end(), [item](const MenuItem& i) {
    return !i.is_separator() && i.id == item;
  });
  return found == menu.items.end() ? nullptr : &*found;
}

}  // namespace

void destroy_window_menus(HWND hwnd) {
  // With no current user state there is no table to reach, and the call does nothing.
  if (UserState::has_current())
    menu_table().destroy_system_menu(hwnd);
}

}  // namespace platform

using platform::Menu;
using platform::menu_table;

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  if (!IsWindow(hwnd))
    return HMENU();
  auto& table = menu_table();
  // Reverting only drops the window's menu and returns none; the next call without `revert` builds
  // a fresh one with the default items.
  if (revert) {
    table.destroy_system_menu(hwnd);
    return HMENU();
  }
  // The menu is made on the first request and kept, so items a program appends to it are still
  // there on later calls.
  if (HMENU existing = table.system_menu(hwnd))
    return existing;
  const HMENU menu = table.create();
  if (!menu)
    return HMENU();
  platform::add_default_system_items(*table.find(menu));
  table.set_system_menu(hwnd, menu);
  return menu;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR text) {
  Menu* m = menu_table().find(menu);
  // Submenus are refused rather than stored as plain items.
  if (m == nullptr || (flags & MF_POPUP))
    return FALSE;
  if (flags & MF_SEPARATOR) {
    platform::append_item(*m, MF_SEPARATOR, 0, "");
    return TRUE;
  }
  if (text == nullptr)
    return FALSE;
  // Just these three flags are kept from the caller.
  platform::append_item(*m, flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED), id, text);
  return TRUE;
}

int GetMenuItemCount(HMENU menu) {
  const Menu* m = menu_table().find(menu);
  return m == nullptr ? -1 : static_cast<int>(m->items.size());
}

UINT GetMenuItemID(HMENU menu, int position) {
  const Menu* m = menu_table().find(menu);
  if (m == nullptr || position < 0 || static_cast<std::size_t>(position) >= m->items.size()) {
    return platform::kNoItem;
  }
  // A separator gives 0 here, as it was appended with that id.
  return m->items[static_cast<std::size_t>(position)].id;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
  const Menu* m = menu_table().find(menu);
  const platform::MenuItem* found = m == nullptr ? nullptr : platform::find_item(*m, item, flags);
  if (found == nullptr) {
    if (buffer != nullptr && size > 0)
      buffer[0] = '\0';
    return 0;
  }
  // Without a usable buffer the answer is the full length in bytes, terminator not counted, so a
  // caller can ask first and then allocate length + 1.
  if (buffer == nullptr || size <= 0)
    return static_cast<int>(found->text.size());
  // One byte is held back for the terminator: a size of 8 leaves room for 7 bytes of text.
  const std::size_t room = static_cast<std::size_t>(size) - 1;
  const std::size_t length = platform::utf8::cut_length(found->text, room);
  std::memcpy(buffer, found->text.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  const Menu* m = menu_table().find(menu);
  const platform::MenuItem* found = m == nullptr ? nullptr : platform::find_item(*m, item, flags);
  // `flags` only chooses how to look the item up; the result is what was stored with it, 0 for a
  // plain item.
  return found == nullptr ? platform::kNoItem : found->flags;
}

HMENU CreatePopupMenu() {
  return menu_table().create();
}

BOOL DestroyMenu(HMENU menu) {
  return menu_table().destroy(menu) ? TRUE : FALSE;
}
