// Our roles and states as ATK names them.
#include "accessibility/atk/accessible_object.h"

namespace platform::a11y {

// The switch has no default label, so a compiler that warns about unhandled enumerators can point
// out a role added to the enum but not here. A number outside the enum falls through to
// ATK_ROLE_UNKNOWN.
AtkRole atk_role_of(Role role) {
  switch (role) {
    case Role::application:
      return ATK_ROLE_APPLICATION;
    case Role::frame:
      return ATK_ROLE_FRAME;
    case Role::dialog:
      return ATK_ROLE_DIALOG;
    case Role::alert:
      return ATK_ROLE_ALERT;
    case Role::push_button:
      return ATK_ROLE_PUSH_BUTTON;
    case Role::check_box:
      return ATK_ROLE_CHECK_BOX;
    case Role::radio_button:
      return ATK_ROLE_RADIO_BUTTON;
    case Role::panel:
      return ATK_ROLE_PANEL;
    case Role::label:
      return ATK_ROLE_LABEL;
    case Role::text:
      return ATK_ROLE_TEXT;
    case Role::combo_box:
      return ATK_ROLE_COMBO_BOX;
    case Role::list:
      return ATK_ROLE_LIST;
    case Role::list_item:
      return ATK_ROLE_LIST_ITEM;
    case Role::menu:
      return ATK_ROLE_MENU;
    case Role::menu_item:
      return ATK_ROLE_MENU_ITEM;
    case Role::separator:
      return ATK_ROLE_SEPARATOR;
    case Role::icon:
      return ATK_ROLE_ICON;
    case Role::filler:
      return ATK_ROLE_FILLER;
  }
  return ATK_ROLE_UNKNOWN;
}

// Translates one state per call, not a set of them. AtkBridge::state() casts a plain number to
// State before calling, so a value that matches no case can arrive and ends as ATK_STATE_INVALID.
AtkStateType atk_state_of(State state) {
  switch (state) {
    // Gives only half of what ATK expects for a usable control: whoever reports this state has to
    // add ATK_STATE_SENSITIVE, as AtkBridge::state() does.
    case kEnabled:
      return ATK_STATE_ENABLED;
    case kFocusable:
      return ATK_STATE_FOCUSABLE;
    case kFocused:
      return ATK_STATE_FOCUSED;
    // Being able to take a check mark and having one are separate states, as are expandable and
    // expanded, or selectable and selected; neither implies the other here.
    case kCheckable:
      return ATK_STATE_CHECKABLE;
    case kChecked:
      return ATK_STATE_CHECKED;
    case kEditable:
      return ATK_STATE_EDITABLE;
    case kReadOnly:
      return ATK_STATE_READ_ONLY;
    case kSingleLine:
      return ATK_STATE_SINGLE_LINE;
    case kMultiLine:
      return ATK_STATE_MULTI_LINE;
    case kExpandable:
      return ATK_STATE_EXPANDABLE;
    case kExpanded:
      return ATK_STATE_EXPANDED;
    case kSelectable:
      return ATK_STATE_SELECTABLE;
    case kSelected:
      return ATK_STATE_SELECTED;
    case kVisible:
      return ATK_STATE_VISIBLE;
    case kShowing:
      return ATK_STATE_SHOWING;
    case kActive:
      return ATK_STATE_ACTIVE;
    case kModal:
      return ATK_STATE_MODAL;
    case kDefault:
      return ATK_STATE_DEFAULT;
    case kPressed:
      return ATK_STATE_PRESSED;
  }
  return ATK_STATE_INVALID;
}

}  // namespace platform::a11y
