// The "listbox" window class: a list of texts with one selected item, a vertical scroll bar
// (WS_VSCROLL) when the items do not fit, the keyboard (arrows, Home, End, Page Up/Down, a letter
// jumps to the next item starting with it), the mouse (click and drag select, double-click, the
// wheel scrolls) and, with LBS_NOTIFY, LBN_SELCHANGE and LBN_DBLCLK to the parent.
//
// A combo box's drop-down list is one of these in a popup window ("combolbox", a class with
// CS_SAVEBITS): it never takes the focus, its selection follows the mouse, and instead of
// notifying a parent it reports to the combo box when an item is clicked or the mouse is pressed
// outside it.
#pragma once

#include <functional>
#include <memory>

#include "controls/list_model.h"

#include "platform/types.h"

namespace platform::controls {

inline constexpr const char* kListBoxClass = "listbox";
inline constexpr const char* kDropDownListClass = "combolbox";
extern const WindowProcedure list_box_procedure;

enum class DropDownEvent { picked, cancelled };
using DropDownReport = std::function<void(DropDownEvent event, int item)>;
// The drop-down shows and changes `model`, which its combo box keeps.
void make_drop_down(HWND list, DropDownReport report, std::shared_ptr<ListModel> model);

// The height of one item and the frame a list draws around its items, for sizing a drop-down.
int list_item_height();
// The width a drop-down list needs to show a text `text_width` pixels wide whole in a row: the
// text's indents, the list's frame and, when it scrolls, its scroll bar.
int drop_down_width_for(int text_width, bool scrolls);

}  // namespace platform::controls
