// Tracking the system menu: a popup below the window's system-menu box, driven by the keyboard and
// the mouse inside a modal loop whose filter sees every input message first. Every other message
// is dispatched as usual while the menu is open.
#include <algorithm>
#include <memory>

#include "gdi/gdi_state.h"
#include "gdi/painter.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "user/accessibility_events.h"
#include "user/menu_popup.h"
#include "user/menu_table.h"
#include "user/services.h"
#include "user/user_state.h"

namespace platform {
namespace {

bool is_keyboard_message(UINT message) {
  return message >= WM_KEYDOWN && message <= WM_SYSCHAR;
}

// Mouse messages with client coordinates; the wheel (screen coordinates) is only swallowed.
bool is_mouse_message(UINT message) {
  return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK;
}

bool is_button_press(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

bool is_button_release(UINT message) {
  return message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP;
}

POINT screen_point_of(const MSG& msg) {
  POINT point{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
  ClientToScreen(msg.hwnd, &point);
  return point;
}

gdi::FrameGeometry frame_of(HWND hwnd, const RECT& window) {
  const Rect outer{0, 0, window.right - window.left, window.bottom - window.top};
  const auto style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  return gdi::frame_geometry(outer, style, true, gdi::GdiState::current().frame_metrics());
}

// The system-menu box of the window, in screen coordinates.
Rect system_menu_box(HWND hwnd) {
  RECT window;
  GetWindowRect(hwnd, &window);
  return frame_of(hwnd, window).system_menu_box.offset(window.left, window.top);
}

// Where the menu opens: at the box's left edge, right below the caption, kept on the screen.
POINT menu_position(HWND hwnd, const MenuLayout& layout) {
  RECT window;
  GetWindowRect(hwnd, &window);
  const gdi::FrameGeometry frame = frame_of(hwnd, window);
  POINT at{window.left + frame.system_menu_box.left, window.top + frame.caption.bottom};
  const ScreenMetrics& screen = UserState::current().metrics();
  if (at.y + layout.height > screen.height)
    at.y = std::max(0, window.top + frame.caption.top - layout.height);
  at.x = std::clamp(at.x, 0, std::max(0, screen.width - layout.width));
  return at;
}

class SystemMenuTracker {
 public:
  explicit SystemMenuTracker(HWND owner) : owner_(owner) {}

  void run() {
    if (!open_popup())
      return;
    run_modal_loop([this] { return finished(); }, [this](MSG& msg) { return on_message(msg); });
    if (GetCapture() == popup_)
      ReleaseCapture();
    if (IsWindow(popup_))
      DestroyWindow(popup_);
    if (chosen_ != 0 && IsWindow(owner_)) {
      PostMessage(owner_, WM_SYSCOMMAND, static_cast<WPARAM>(chosen_), 0);
    }
  }

 private:
  bool open_popup() {
    const HMENU menu = GetSystemMenu(owner_, FALSE);
    const Menu* items = menu_table().find(menu);
    if (items == nullptr || items->items.empty())
      return false;
    auto data = std::make_unique<MenuPopupData>();
    data->items = items->items;
    data->look = look_of(owner_);
    data->layout = layout_menu(data->items, data->look);
    data->highlighted = next_item(-1, +1, *data);
    const POINT at = menu_position(owner_, data->layout);
    const auto instance = HINSTANCE(GetWindowWord(owner_, GWW_HINSTANCE));
    popup_ = CreateWindow(kMenuPopupClass, "", WS_POPUP, at.x, at.y, data->layout.width,
                          data->layout.height, owner_, HMENU(), instance, nullptr);
    if (!popup_)
      return false;
    menu_ = data.get();
    set_window_data(popup_, std::move(data));
    ShowWindow(popup_, SW_SHOW);
    UpdateWindow(popup_);
    SetCapture(popup_);  // every press, wherever it is, comes to the menu
    return true;
  }

  bool finished() const {
    return done_ || !IsWindow(owner_) || !IsWindow(popup_) || menu_->cancelled;
  }

  // The filter: every keyboard and mouse message is the menu's while it is open.
  bool on_message(MSG& msg) {
    if (is_keyboard_message(msg.message)) {
      if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
        on_key_down(msg.wParam);
      // Alt pressed and released while the menu is open closes it.
      if ((msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) && msg.wParam == VK_MENU &&
          alt_pressed_)
        done_ = true;
      return true;
    }
    if (msg.message == WM_MOUSEWHEEL)
      return true;
    if (is_mouse_message(msg.message))
      return on_mouse(msg);
    return false;
  }

  void on_key_down(unsigned key) {
    switch (key) {
      case VK_UP:
        highlight(next_item(menu_->highlighted, -1, *menu_));
        break;
      case VK_DOWN:
        highlight(next_item(menu_->highlighted, +1, *menu_));
        break;
      case VK_HOME:
        highlight(next_item(-1, +1, *menu_));
        break;
      case VK_END:
        highlight(next_item(static_cast<int>(menu_->items.size()), -1, *menu_));
        break;
      case VK_RETURN:
        choose(menu_->highlighted);
        break;
      case VK_ESCAPE:
        done_ = true;
        break;
      case VK_MENU:
        alt_pressed_ = true;
        break;
      default:
        break;
    }
  }

  // Returns true when the message is used up by the menu.
  bool on_mouse(const MSG& msg) {
    POINT point = screen_point_of(msg);
    ScreenToClient(popup_, &point);
    const int item = menu_item_at(menu_->layout, point.x, point.y);
    const bool inside =
        msg.hwnd == popup_ &&
        Rect{0, 0, menu_->layout.width, menu_->layout.height}.contains(point.x, point.y);
    if (!inside) {
      if (!is_button_press(msg.message))
        return true;
      done_ = true;
      // The second click of a double-click on the system-menu box closes the window.
      const POINT screen = screen_point_of(msg);
      if (msg.message == WM_LBUTTONDBLCLK && system_menu_box(owner_).contains(screen.x, screen.y))
        chosen_ = SC_CLOSE;
      return true;
    }
    if (item >= 0 && !menu_->items[static_cast<std::size_t>(item)].is_separator()) {
      highlight(item);
    }
    if (is_button_release(msg.message))
      choose(item);
    return true;
  }

  static int next_item(int from, int step, const MenuPopupData& menu) {
    const int count = static_cast<int>(menu.items.size());
    for (int i = 1; i <= count + 1; ++i) {
      const int index = ((from + step * i) % (count + 1) + (count + 1)) % (count + 1);
      if (index < count && !menu.items[static_cast<std::size_t>(index)].is_separator()) {
        return index;
      }
    }
    return -1;
  }

  void highlight(int item) {
    if (item == menu_->highlighted)
      return;
    menu_->highlighted = item;
    InvalidateRect(popup_, nullptr, FALSE);
    UpdateWindow(popup_);
    accessibility_events().menu_item_highlighted(popup_, item);
  }

  void choose(int item) {
    if (item < 0 || !menu_->items[static_cast<std::size_t>(item)].is_choosable())
      return;
    chosen_ = menu_->items[static_cast<std::size_t>(item)].id;
    done_ = true;
  }

  HWND owner_;
  HWND popup_;
  MenuPopupData* menu_ = nullptr;  // owned by the popup window
  UINT chosen_ = 0;
  bool done_ = false;
  bool alt_pressed_ = false;
};

}  // namespace

void track_system_menu(HWND hwnd) {
  if (!IsWindow(hwnd))
    return;
  SystemMenuTracker(hwnd).run();
}

}  // namespace platform
