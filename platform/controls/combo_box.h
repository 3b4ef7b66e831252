// The "combobox" window class, drop-down kinds: an edit field, a button and a list that drops
// down in a popup window. With CBS_DROPDOWNLIST the field is read-only and only shows the selected
// item; a letter chooses the next item starting with it.
//
// The field is the combo box's first child window, so a program can find it with GW_CHILD and
// subclass it; the combo box speaks to it only through messages, so such a subclass sees
// everything. The combo box's window is as tall as the closed box; the height it was created with
// sets the closed box and the open list together. The list opens with the button, Alt+Down or F4,
// and closes with Esc, Enter, a click on an item, a press anywhere outside it, or loss of the
// focus. Up and Down step through the items, closed or open, putting the item's text in the field.
// The CB_ messages keep the items in the list; WM_GETTEXT, WM_SETTEXT and WM_GETTEXTLENGTH act on
// the field. The parent is told CBN_SELCHANGE, CBN_DROPDOWN, CBN_CLOSEUP, CBN_EDITUPDATE,
// CBN_EDITCHANGE, CBN_SETFOCUS and CBN_KILLFOCUS.
#pragma once

#include <memory>

#include "platform/types.h"

namespace platform::controls {

inline constexpr const char* kComboBoxClass = "combobox";
inline constexpr int kComboFieldId = 1001;
extern const WindowProcedure combo_box_procedure;

// Something a combo box carries along (auto-completion): it hears what the user does in the field
// before the box acts on it, and lives as long as the box.
class ComboBoxCompanion {
 public:
  virtual ~ComboBoxCompanion() = default;
  // The user changed the field's text: typing, deleting, pasting.
  virtual void on_text_edited() = 0;
  // A key the field passed on to the box (WM_KEYDOWN); true when taken, so the box ignores it.
  virtual bool on_key(WPARAM key) = 0;
  // The dialog manager asks whether the field wants a key itself (Enter, Esc) before acting on
  // it; true when the companion needs it delivered to the field.
  virtual bool wants_dialog_key(const MSG* message) = 0;
  virtual void on_focus_lost() = 0;
  virtual void on_list_opening() = 0;  // the box's own list is about to drop down
};

// Hands `companion` to an editable combo box (not CBS_DROPDOWNLIST), replacing one it had;
// false when `box` is no such box.
bool attach_companion(HWND box, std::unique_ptr<ComboBoxCompanion> companion);

}  // namespace platform::controls
