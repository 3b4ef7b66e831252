// Stand-ins for pieces that land separately: removed as each lands.
#include "platform/win16.h"
#include "user/services.h"
#include "user/system.h"

namespace platform {
void register_menu_classes() {}
void track_system_menu(HWND) {}
void destroy_window_menus(HWND) {}
}  // namespace platform

void MessageBeep(UINT) { platform::System::current().display().beep(); }
