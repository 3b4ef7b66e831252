/*
 * Small helpers over the window calls that the controls share, plus a scope object that pairs
 * BeginPaint with EndPaint. Nothing is cached: style, text and client size are asked of the window
 * at each call.
 */
#include "controls/control_support.h"

#include <vector>

#include "gdi/gdi_state.h"

namespace platform::controls {

DWORD style_of(HWND hwnd) {
  return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
}

bool has_style(HWND hwnd, DWORD bits) {
  // A mask of several bits matches only when all of them are set.
  return (style_of(hwnd) & bits) == bits;
}

void notify_parent(HWND hwnd, WORD code) {
  HWND parent = GetParent(hwnd);
  if (!parent)
    return;
  WORD id = GetWindowWord(hwnd, GWW_ID);
  SendMessage(parent, WM_COMMAND, id, MAKELPARAM(hwnd.value, code));
}

std::string stored_text(HWND hwnd) {
  auto length = DefWindowProc(hwnd, WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0)
    return {};
  // Longer text is cut, so the buffer size with its terminator is at most 0xFFFF.
  if (length > 0xFFFE)
    length = 0xFFFE;
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
  auto copied = DefWindowProc(hwnd, WM_GETTEXT, static_cast<WPARAM>(buffer.size()),
                              reinterpret_cast<LPARAM>(buffer.data()));
  if (copied < 0)
    copied = 0;
  return std::string(buffer.data(), static_cast<std::size_t>(copied));
}

Rect client_rect(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  return {0, 0, r.right - r.left, r.bottom - r.top};
}

POINT mouse_point(LPARAM lParam) {
  // The casts keep the sign: a low word of 0xFFFB becomes -5 instead of 65531.
  return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

bool key_down(int virtual_key) {
  return GetKeyState(virtual_key) < 0;
}

const gdi::Painter& painter_for(HWND hwnd) {
  return gdi::painter(look_of(hwnd));
}

void repaint(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, FALSE);
}

PaintScope::PaintScope(HWND hwnd) : hwnd_(hwnd) {
  BeginPaint(hwnd_, &paint_);
  if (auto canvas = gdi::GdiState::current().canvas(paint_.hdc))
    canvas_ = *canvas;
}

PaintScope::~PaintScope() {
  EndPaint(hwnd_, &paint_);
}

}  // namespace platform::controls
