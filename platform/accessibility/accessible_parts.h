// The nodes that have no window of their own: a combo box's list and its items, and the items of
// an open menu.
#pragma once

#include <string>

#include "accessibility/bridge_abi.h"
#include "user/window.h"

namespace platform::a11y {

// The list part of a combo box and its items.
int combo_item_count(const Window& combo);
std::string combo_item_text(const Window& combo, int item);
int combo_selected_item(const Window& combo);
bool combo_list_open(const Window& combo);
// Where the combo box's list shows on the screen while it is open; empty when closed.
Rect combo_list_rect(const Window& combo);

// The items of an open menu (a menu popup window).
int menu_item_count(const Window& popup);
std::string menu_item_text(const Window& popup, int item);
Role menu_item_role(const Window& popup, int item);
std::uint32_t menu_item_states(const Window& popup, int item);
Rect menu_item_rect(Window& popup, int item);
// The item the menu shows highlighted, or -1.
int menu_highlighted_item(const Window& popup);

}  // namespace platform::a11y
