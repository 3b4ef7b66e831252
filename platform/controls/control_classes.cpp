/*
 * Ties each built-in control class name to the window procedure that runs it. A helper fills a
 * WNDCLASS and hands it to RegisterClass, dropping the result. The plain list box and the
 * drop-down list share one procedure and differ in class style, the latter adding CS_SAVEBITS.
 */
#include "controls/control_classes.h"

#include "controls/button.h"
#include "controls/combo_box.h"
#include "controls/edit.h"
#include "controls/list_box.h"
#include "controls/static_text.h"
#include "platform/user.h"

namespace platform {

namespace {

void register_class(const char* name, WindowProcedure procedure, UINT style) {
  WNDCLASS window_class;
  window_class.style = style;
  window_class.lpfnWndProc = procedure;
  window_class.lpszClassName = name;
  RegisterClass(&window_class);
}

}  // namespace

void register_control_classes() {
  using namespace controls;
  register_class(kButtonClass, button_procedure, CS_DBLCLKS);
  register_class(kEditClass, edit_procedure, CS_DBLCLKS);
  register_class(kStaticClass, static_procedure, 0);
  register_class(kListBoxClass, list_box_procedure, CS_DBLCLKS);
  register_class(kDropDownListClass, list_box_procedure, CS_DBLCLKS | CS_SAVEBITS);
  register_class(kComboBoxClass, combo_box_procedure, CS_DBLCLKS);
}

}  // namespace platform
