// What a window does with a message its own procedure leaves alone.
#include <algorithm>
#include <cstring>

#include "base/utf8.h"
#include "gdi/text.h"
#include "platform/win16.h"
#include "user/accessibility_events.h"
#include "user/paint.h"
#include "user/user_state.h"
#include "user/window_manager.h"
#include "user/window_title.h"

namespace platform {

namespace {

// A null text counts as empty. The text is stored before the calls below, which are handed the
// window itself; only a top-level window has its frame marked for redrawing.
LRESULT set_text(Window& w, LPCSTR text) {
  w.text = text ? text : "";
  if (!w.is_child())
    w.frame_dirty = true;
  update_desktop_title(w);
  invalidate_window(w, true);
  accessibility_events().text_changed(w.handle);
  return TRUE;
}

LRESULT get_text(const Window& w, WPARAM size, LPARAM buffer) {
  auto* out = reinterpret_cast<char*>(buffer);
  if (out == nullptr || size == 0)
    return 0;
  // The size counts the closing zero: a buffer of 6 bytes gets at most 5 of text, a size of 1 just
  // the zero. The result leaves the zero out.
  const std::size_t n = utf8::cut_length(w.text, size - 1u);
  std::memcpy(out, w.text.data(), n);
  out[n] = '\0';
  return static_cast<LRESULT>(n);
}

// Window managers keep Alt+Space for their own menu: Shift+F10 and the Menu key open the system
// menu too, as Alt+Space does where it arrives (WM_SYSCHAR).
bool opens_system_menu(WPARAM key) {
  return (key == VK_F10 && GetKeyState(VK_SHIFT) < 0) || key == VK_APPS;
}

LRESULT system_command(HWND hwnd, WPARAM command) {
  // The low four bits are not part of the command and are masked off: 0xF063 is read as 0xF060,
  // SC_CLOSE.
  switch (command & 0xFFF0) {
    case SC_CLOSE:
      SendMessage(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case SC_KEYMENU:
    case SC_MOUSEMENU:
      if (Window* w = window(hwnd); w && (w->style & WS_SYSMENU))
        track_system_menu(hwnd);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

}  // namespace platform

using namespace platform;

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = window(hwnd);
  if (w == nullptr)
    return 0;
  switch (message) {
    case WM_NCCREATE:
      return TRUE;
    case WM_SETTEXT:
      return set_text(*w, reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT:
      return get_text(*w, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Beginning and ending the paint marks the window as painted; without the pair its WM_PAINT
      // would keep coming.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      // Without a class brush the answer 0 says that the background is still unerased.
      if (!w->window_class->background)
        return 0;
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(HDC(static_cast<std::uint16_t>(wParam)), &r, w->window_class->background);
      return 1;
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      return system_command(top_level_of(hwnd), wParam);
    case WM_SYSKEYDOWN:
      // Bit 29 of lParam says that Alt is down. The commands are posted, not sent, so this key
      // message is finished before the window closes or its menu opens.
      if (wParam == VK_F4 && (lParam & (1L << 29))) {
        PostMessage(top_level_of(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
      } else if (opens_system_menu(wParam)) {
        PostMessage(top_level_of(hwnd), WM_SYSCOMMAND, SC_KEYMENU, ' ');
      }
      return 0;
    case WM_SYSCHAR:
      if (wParam == ' ')
        PostMessage(top_level_of(hwnd), WM_SYSCOMMAND, SC_KEYMENU, ' ');
      return 0;
    case WM_CANCELMODE:
      // Another window's capture is left alone.
      if (windows().capture() == hwnd)
        ReleaseCapture();
      return 0;
    default:
      return 0;
  }
}
