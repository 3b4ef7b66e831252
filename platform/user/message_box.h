// Message boxes: a modal dialog built at run time from the text, with an icon drawn by code, the
// text wrapped to a readable width, and OK (and Cancel) centred below it.
#pragma once

namespace platform {

// The child-window class that draws a message box's icon; called by register_menu_classes().
void register_message_box_classes();
// Its class name, for a dialog template item.
const char* message_box_icon_class();

}  // namespace platform
