// SetWindowAccessibleName: a name for screen readers beside the window's own text.
#include "platform/win16.h"
#include "user/accessibility_events.h"
#include "user/window_manager.h"

using namespace platform;

void SetWindowAccessibleName(HWND hwnd, LPCSTR name) {
  Window* w = window(hwnd);
  if (w == nullptr)
    return;
  w->accessible_name = name ? name : "";
  accessibility_events().text_changed(hwnd);
}
