/*
 * Answers questions about list and menu items that have no window of their own by asking the
 * window that holds them. Combo box data comes from CB_ messages sent to the control on each call,
 * while menu data is read straight from the popup's MenuPopupData. Nothing is kept between calls,
 * and item numbers count from zero.
 */
#include "accessibility/accessible_parts.h"

#include <strings.h>

#include <vector>

#include "accessibility/window_labels.h"
#include "controls/list_box.h"
#include "platform/win16.h"
#include "user/geometry.h"
#include "user/menu_popup.h"
#include "user/window_manager.h"

namespace platform::a11y {

namespace {

// The result points into the popup's own item vector, so use it at once and don't hold it across
// anything that can change the menu.
const MenuItem* item_of(const Window& popup, int item) {
  auto* menu = window_data<MenuPopupData>(popup.handle);
  if (menu == nullptr || item < 0 || item >= static_cast<int>(menu->items.size()))
    return nullptr;
  return &menu->items[static_cast<std::size_t>(item)];
}

// The drop-down list window that shows the combo box's items while it is open: the visible
// drop-down list owned by the combo box's top-level window just below or above the box.
Window* open_drop_down_of(const Window& combo) {
  // The search below matches on owner, visibility and class alone, so without this test a closed
  // combo box could be given the open list of another one in the same window.
  if (!combo_list_open(combo))
    return nullptr;
  const HWND top = top_level_of(combo.handle);
  for (HWND h : windows().top_levels()) {
    Window* w = window(h);
    if (w && w->owner == top && w->visible() && w->window_class &&
        strcasecmp(w->window_class->name.c_str(), controls::kDropDownListClass) == 0)
      return w;
  }
  return nullptr;
}

}  // namespace

int combo_item_count(const Window& combo) {
  // A failed query gives CB_ERR, which is -1; it becomes 0 so that callers can loop up to the
  // count or reserve space by it.
  const LRESULT count = SendMessage(combo.handle, CB_GETCOUNT, 0, 0);
  return count > 0 ? static_cast<int>(count) : 0;
}

std::string combo_item_text(const Window& combo, int item) {
  const LRESULT length = SendMessage(combo.handle, CB_GETLBTEXTLEN, static_cast<WPARAM>(item), 0);
  if (length <= 0)
    return std::string();
  // The length leaves out the terminator, so a five-byte item needs six bytes.
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
  SendMessage(combo.handle, CB_GETLBTEXT, static_cast<WPARAM>(item),
              reinterpret_cast<LPARAM>(buffer.data()));
  return std::string(buffer.data());
}

int combo_selected_item(const Window& combo) {
  return static_cast<int>(SendMessage(combo.handle, CB_GETCURSEL, 0, 0));
}

bool combo_list_open(const Window& combo) {
  return SendMessage(combo.handle, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

Rect combo_list_rect(const Window& combo) {
  Window* list = open_drop_down_of(combo);
  return list ? list->rect : Rect{};
}

int menu_item_count(const Window& popup) {
  auto* menu = window_data<MenuPopupData>(popup.handle);
  return menu ? static_cast<int>(menu->items.size()) : 0;
}

// "Open\tCtrl+O" gives "Open"; without a tab, find returns npos and substr keeps the whole text.
std::string menu_item_text(const Window& popup, int item) {
  const MenuItem* it = item_of(popup, item);
  if (it == nullptr || it->is_separator())
    return std::string();
  // What follows a tab is the item's shortcut, shown at the right.
  return spoken_text(it->text.substr(0, it->text.find('\t')));
}

Role menu_item_role(const Window& popup, int item) {
  const MenuItem* it = item_of(popup, item);
  return it && it->is_separator() ? Role::separator : Role::menu_item;
}

std::uint32_t menu_item_states(const Window& popup, int item) {
  const MenuItem* it = item_of(popup, item);
  if (it == nullptr)
    return 0;
  std::uint32_t states = kVisible | kShowing;
  if (it->is_separator())
    return states;
  states |= kSelectable | kFocusable;
  if (!(it->flags & (MF_GRAYED | MF_DISABLED)))
    states |= kEnabled;
  // The flag tells only of a check mark that is present, so an unchecked item reports neither
  // state.
  if (it->flags & MF_CHECKED)
    states |= kCheckable | kChecked;
  auto* menu = window_data<MenuPopupData>(popup.handle);
  if (menu && menu->highlighted == item)
    states |= kSelected | kFocused;
  return states;
}

Rect menu_item_rect(Window& popup, int item) {
  auto* menu = window_data<MenuPopupData>(popup.handle);
  if (menu == nullptr || item < 0 || item >= static_cast<int>(menu->layout.item_rects.size()))
    return Rect{};
  const Rect client = screen_client_rect(popup);
  // Layout rectangles are relative to the client area: an item at 3, 20 in a popup whose client
  // area starts at 100, 200 lands at 103, 220.
  return menu->layout.item_rects[static_cast<std::size_t>(item)].offset(client.left, client.top);
}

int menu_highlighted_item(const Window& popup) {
  auto* menu = window_data<MenuPopupData>(popup.handle);
  return menu ? menu->highlighted : -1;
}

}  // namespace platform::a11y
