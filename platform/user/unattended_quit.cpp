// Whether a program was asked to end by something other than its user.
#include "platform/extensions.h"
#include "user/window_manager.h"

BOOL IsQuitUnattended() {
  return platform::windows().quit_unattended ? TRUE : FALSE;
}
