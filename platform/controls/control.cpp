/*
 * Turns each window message into a call of one virtual handler, unpacking the parameters on the
 * way, and supplies the default handlers that fall back on DefWindowProc. Messages outside the
 * common set are offered to on_control_message first and reach DefWindowProc if it declines them.
 */
#include "controls/control.h"

namespace platform::controls {

LRESULT Control::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      on_create();
      return 0;
    case WM_DESTROY:
      on_destroy();
      return 0;
    case WM_SIZE:
      on_size();
      return 0;
    case WM_ENABLE:
      on_enable(wParam != 0);
      return 0;
    case WM_PAINT:
      on_paint();
      return 0;
    case WM_ERASEBKGND:
      // Nonzero says the background is dealt with, so nothing is erased before the control paints
      // and it does not flicker.
      return 1;
    case WM_NCHITTEST:
      return lets_the_mouse_through() ? HTTRANSPARENT
                                      : DefWindowProc(hwnd_, message, wParam, lParam);
    case WM_GETDLGCODE:
      return on_get_dialog_code(reinterpret_cast<const MSG*>(lParam));
    case WM_SETTEXT:
      return on_set_text(reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT:
      return on_get_text(wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH:
      return on_get_text_length();
    case WM_KEYDOWN:
      on_key_down(static_cast<UINT>(wParam), lParam);
      return 0;
    case WM_KEYUP:
      on_key_up(static_cast<UINT>(wParam));
      return 0;
    case WM_SYSKEYDOWN:
      return on_system_key_down(static_cast<UINT>(wParam), lParam);
    case WM_CHAR:
      on_char(wParam);
      return 0;
    case WM_SETFOCUS:
      on_set_focus();
      return 0;
    case WM_KILLFOCUS:
      on_kill_focus();
      return 0;
    case WM_LBUTTONDOWN:
      on_button_down(mouse_point(lParam));
      return 0;
    case WM_LBUTTONDBLCLK:
      on_double_click(mouse_point(lParam));
      return 0;
    case WM_MOUSEMOVE:
      on_mouse_move(mouse_point(lParam));
      return 0;
    case WM_LBUTTONUP:
      on_button_up(mouse_point(lParam));
      return 0;
    case WM_MBUTTONDOWN:
      on_middle_button_down(mouse_point(lParam));
      return 0;
    case WM_MOUSEWHEEL:
      // The low word carries the signed delta here: 0xFF88 becomes -120, one notch toward the
      // user.
      on_wheel(static_cast<short>(wParam), lParam);
      return 0;
    case WM_CANCELMODE:
      on_cancel_mode();
      return 0;
    case WM_COMMAND:
      // One lParam packs both values: the child's handle in the low word, its notification code in
      // the high word.
      on_command(HWND(LOWORD(lParam)), HIWORD(lParam));
      return 0;
    case WM_CUT:
      on_cut();
      return 0;
    case WM_COPY:
      on_copy();
      return 0;
    case WM_PASTE:
      on_paste();
      return 0;
    case WM_CLEAR:
      on_clear();
      return 0;
    case WM_UNDO:
      return on_undo();
    default:
      // A result of 0 is still an answer; nullopt alone goes on to DefWindowProc. A handler
      // returning nullopt must leave the control alive, because hwnd_ is read afterwards.
      if (std::optional<LRESULT> result = on_control_message(message, wParam, lParam))
        return *result;
      return DefWindowProc(hwnd_, message, wParam, lParam);
  }
}

// DefWindowProc validates the update region; if nothing did, WM_PAINT would keep coming.
void Control::on_paint() {
  DefWindowProc(hwnd_, WM_PAINT, 0, 0);
}

LRESULT Control::on_set_text(LPCSTR text) {
  return DefWindowProc(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

LRESULT Control::on_get_text(WPARAM size, LPSTR buffer) {
  return DefWindowProc(hwnd_, WM_GETTEXT, size, reinterpret_cast<LPARAM>(buffer));
}

LRESULT Control::on_get_text_length() {
  return DefWindowProc(hwnd_, WM_GETTEXTLENGTH, 0, 0);
}

// An override should pass on the Alt keys it does not use, or system keys such as Alt+F4 stop
// working.
LRESULT Control::on_system_key_down(UINT key, LPARAM flags) {
  return DefWindowProc(hwnd_, WM_SYSKEYDOWN, key, flags);
}

// DefWindowProc releases the mouse capture here, so an override that does not call this must let
// go of any capture itself.
void Control::on_cancel_mode() {
  DefWindowProc(hwnd_, WM_CANCELMODE, 0, 0);
}

}  // namespace platform::controls
