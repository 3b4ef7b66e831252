#include "user/composition_window.h"

#include <algorithm>

#include "gdi/canvas.h"
#include "gdi/gdi_state.h"
#include "gdi/text.h"
#include "platform/win16.h"
#include "user/user_state.h"
#include "user/window_manager.h"

namespace platform {
namespace {

constexpr Pixel kBackground = 0xFFFFFFFF;
constexpr Pixel kInk = 0xFF000000;
// Room between the frame and the text, on every side.
constexpr int kPadding = 2;

struct Composition {
  HWND top;     // the window whose edit has the caret
  Rect caret;   // in top's coordinates; empty: no caret
  HWND window;  // the box, while it shows
  std::string text;
  int cursor = -1;  // byte offset into text; -1 none
};

Composition& composition() {
  return UserState::current().area_state<Composition>();
}

// The box's size for the text, frame and padding included, and its place: its text starts where
// the caret is, its top one pixel below the caret's bottom.
Rect box_for(const Composition& c) {
  const gdi::Font& font = gdi::dialog_font();
  const int width = font.text_width(c.text) + 2 * (1 + kPadding) + 1;
  const int height = font.height() + 2 * (1 + kPadding) + 1;
  Rect top_rect;
  if (Window* top = window(c.top))
    top_rect = top->rect;
  const int left = top_rect.left + c.caret.left - 1 - kPadding;
  const int y = top_rect.top + c.caret.bottom + 1;
  return Rect{left, y, left + width, y + height};
}

void paint(HWND hwnd) {
  PAINTSTRUCT paint_info;
  const HDC hdc = BeginPaint(hwnd, &paint_info);
  const auto canvas = gdi::GdiState::current().canvas(hdc);
  const Composition& c = composition();
  RECT client;
  GetClientRect(hwnd, &client);
  const Rect r{client.left, client.top, client.right, client.bottom};
  if (canvas) {
    gdi::fill_rect(*canvas, r, kBackground);
    gdi::frame_rect(*canvas, r, kInk);
    const gdi::Font& font = gdi::dialog_font();
    const int x = 1 + kPadding, y = 1 + kPadding;
    font.draw(*canvas, x, y, c.text, kInk);
    // Composed text is underlined, as input methods mark it.
    gdi::hline(*canvas, x, x + font.text_width(c.text), y + font.height(), kInk);
    if (c.cursor >= 0) {
      const std::size_t at =
          std::min<std::size_t>(static_cast<std::size_t>(c.cursor), c.text.size());
      const int cursor_x = x + font.text_width(std::string_view(c.text).substr(0, at));
      gdi::vline(*canvas, cursor_x, y, y + font.height(), kInk);
    }
  }
  EndPaint(hwnd, &paint_info);
}

LRESULT CALLBACK composition_procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    paint(hwnd);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void hide_box(Composition& c) {
  if (c.window) {
    DestroyWindow(c.window);
    c.window = HWND();
  }
}

// Shows the box for the current text at the caret, made anew where its place changed.
void show_box(Composition& c) {
  if (c.text.empty() || c.caret.empty() || !IsWindow(c.top)) {
    hide_box(c);
    return;
  }
  const Rect box = box_for(c);
  if (c.window) {
    Window* shown = window(c.window);
    if (shown != nullptr && shown->rect.left == box.left && shown->rect.top == box.top) {
      MoveWindow(c.window, box.left, box.top, box.width(), box.height(), TRUE);
      InvalidateRect(c.window, nullptr, TRUE);
      return;
    }
    hide_box(c);
  }
  // Disabled: it shows only, never takes the mouse or the keyboard, never holds a grab.
  c.window = CreateWindow(kCompositionClass, "", WS_POPUP | WS_DISABLED, box.left, box.top,
                          box.width(), box.height(), c.top, HMENU(), HINSTANCE(), nullptr);
  if (c.window)
    ShowWindow(c.window, SW_SHOW);  // showing activates nothing here
}

}  // namespace

void report_input_caret(HWND top, const Rect& caret) {
  Composition& c = composition();
  const bool moved = c.top != top || c.caret.left != caret.left || c.caret.top != caret.top ||
                     c.caret.bottom != caret.bottom;
  if (caret.empty()) {
    if (c.top == top) {
      c.caret = Rect{};
      hide_box(c);
    }
    UserState::current().display().clear_caret(top.value);
    return;
  }
  c.top = top;
  c.caret = caret;
  if (moved && c.window)
    show_box(c);
  UserState::current().display().set_caret(top.value, caret);
}

void show_composition(const std::string& utf8, int cursor) {
  Composition& c = composition();
  c.text = utf8;
  c.cursor = cursor;
  show_box(c);
}

const std::string& composition_text() {
  return composition().text;
}
HWND composition_window() {
  return composition().window;
}

void register_composition_class() {
  WNDCLASS wc;
  wc.style = CS_SAVEBITS;  // shown as a popup beside its owner
  wc.lpfnWndProc = composition_procedure;
  wc.lpszClassName = kCompositionClass;
  RegisterClass(&wc);
}

}  // namespace platform
