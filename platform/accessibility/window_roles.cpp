/*
 * Maps a window's class and style to the role told to a screen reader, and gathers its state
 * flags. role_of first splits child windows from top-level ones: children go by control class and
 * then style, the others by special classes, message box content and owner. window_states builds
 * on that role, which decides what flags apply and whether the control is sent a message about its
 * state.
 */
#include "accessibility/window_roles.h"

#include <strings.h>

#include "controls/button.h"
#include "controls/combo_box.h"
#include "controls/edit.h"
#include "controls/list_box.h"
#include "controls/static_text.h"
#include "platform/win16.h"
#include "user/menu_popup.h"
#include "user/message_box.h"
#include "user/window_manager.h"
#include "user/window_title.h"

namespace platform::a11y {

namespace {

// Ignores case, so "BUTTON" and "Button" are the same class; a window without a class matches no
// name.
bool class_is(const Window& w, const char* name) {
  return w.window_class != nullptr && strcasecmp(w.window_class->name.c_str(), name) == 0;
}

Role button_role(DWORD style) {
  // The button types are numbers within the mask, not separate bits, so they are compared whole
  // after masking.
  switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
      return Role::check_box;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return Role::radio_button;
    case BS_GROUPBOX:
      return Role::panel;
    default:
      return Role::push_button;
  }
}

Role static_role(DWORD style) {
  if (is_text_static_style(style))
    return Role::label;
  return (style & SS_TYPEMASK) == SS_ICON ? Role::icon : Role::filler;  // or rectangles, frames
}

Role child_role(const Window& w) {
  if (class_is(w, controls::kButtonClass))
    return button_role(w.style);
  if (class_is(w, controls::kStaticClass))
    return static_role(w.style);
  if (class_is(w, controls::kEditClass))
    return Role::text;
  if (class_is(w, controls::kComboBoxClass))
    return Role::combo_box;
  if (class_is(w, controls::kListBoxClass))
    return Role::list;
  if (class_is(w, message_box_icon_class()))
    return Role::icon;
  // A class not tested above ends up as filler, for which window_name gives an empty name unless
  // one was set on the window.
  return Role::filler;
}

// The order matters: a menu, drop-down list or message box that has an owner would count as a
// dialog if the owner were looked at first.
Role top_level_role(const Window& w) {
  if (class_is(w, kMenuPopupClass))
    return Role::menu;
  if (class_is(w, controls::kDropDownListClass))
    return Role::list;
  if (is_message_box(w))
    return Role::alert;
  // The program's own first window is its frame; the windows it opens over it are dialogs.
  return w.owner ? Role::dialog : Role::frame;
}

bool is_button_role(Role role) {
  return role == Role::push_button || role == Role::check_box || role == Role::radio_button;
}

}  // namespace

Role role_of(const Window& w) {
  return w.is_child() ? child_role(w) : top_level_role(w);
}

bool is_listed_top_level(const Window& w) {
  return !w.is_child() && w.visible() && !w.destroying &&
         !class_is(w, controls::kDropDownListClass);
}

// Walks the direct children only, and does not ask for a role, since top_level_role itself calls
// this.
bool is_message_box(const Window& w) {
  if (!w.is_dialog)
    return false;
  for (HWND c : w.children) {
    if (Window* child = window(c); child && class_is(*child, message_box_icon_class()))
      return true;
  }
  return false;
}

std::uint32_t window_states(const Window& w) {
  std::uint32_t states = 0;
  const Role role = role_of(w);
  if (w.enabled())
    states |= kEnabled;
  if (w.visible())
    states |= kVisible;
  // IsWindowVisible takes the parents into account too, so a control in a hidden dialog is not
  // showing.
  if (IsWindowVisible(w.handle))
    states |= kShowing;
  if (is_button_role(role) || role == Role::text || role == Role::combo_box || role == Role::list)
    states |= kFocusable;
  // Compares this very handle: while a combo box's field has the focus, the field gets the flag
  // and the box does not.
  if (windows().focus() == w.handle)
    states |= kFocused;
  if (role == Role::check_box || role == Role::radio_button) {
    states |= kCheckable;
    // The answer is 0 for unchecked, 1 for checked and 2 for the indeterminate third state, which
    // therefore counts as checked too.
    if (SendMessage(w.handle, BM_GETCHECK, 0, 0) != 0)
      states |= kChecked;
  }
  // The role alone does not tell, as button_role gives push_button to any type it does not list.
  if (role == Role::push_button && (w.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
    states |= kDefault;
  if (role == Role::text) {
    states |= kSingleLine;
    states |= (w.style & ES_READONLY) ? kReadOnly : kEditable;
  }
  if (role == Role::combo_box) {
    states |= kExpandable;
    if (SendMessage(w.handle, CB_GETDROPPEDSTATE, 0, 0))
      states |= kExpanded;
  }
  if (!w.is_child()) {
    if (windows().active() == w.handle)
      states |= kActive;
    if (role == Role::dialog || role == Role::alert)
      states |= kModal;
  }
  return states;
}

}  // namespace platform::a11y
