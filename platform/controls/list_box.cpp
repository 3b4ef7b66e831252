#include "controls/list_box.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "controls/control_support.h"
#include "controls/list_items.h"
#include "controls/scroll_bar.h"
#include "gdi/text.h"

namespace platform::controls {

namespace {

constexpr int kTextIndent = 2;
constexpr int kWheelStep = 120;
constexpr int kRowsPerWheelStep = 3;

int signed_index(WPARAM wParam) {
  return static_cast<short>(wParam);
}
std::string_view text_param(LPARAM lParam) {
  auto* text = reinterpret_cast<LPCSTR>(lParam);
  return text ? std::string_view(text) : std::string_view();
}

class ListBox final : public WindowData {
 public:
  explicit ListBox(HWND hwnd) : hwnd_(hwnd), items_(has_style(hwnd, LBS_SORT)) {}

  void become_drop_down(DropDownReport report) { report_ = std::move(report); }

  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_PAINT:
        on_paint();
        return 0;
      case WM_ERASEBKGND:
        return 1;
      case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
      case WM_KEYDOWN:
        on_key_down(wParam);
        return 0;
      case WM_CHAR:
        on_char(wParam);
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
      case WM_MOUSEWHEEL:
        on_wheel(static_cast<short>(wParam));
        return 0;
      case WM_SETFOCUS:
        on_focus(true, LBN_SETFOCUS);
        return 0;
      case WM_KILLFOCUS:
        on_focus(false, LBN_KILLFOCUS);
        return 0;
      case WM_CANCELMODE:
        on_cancel_mode();
        return 0;
      case WM_ENABLE:
      case WM_SIZE:
        scroll_to(top_);
        return 0;
      case LB_ADDSTRING:
        return changed(items_.add(text_param(lParam)));
      case LB_INSERTSTRING:
        return on_insert(signed_index(wParam), text_param(lParam));
      case LB_DELETESTRING:
        return on_delete(signed_index(wParam));
      case LB_RESETCONTENT:
        on_reset();
        return 0;
      case LB_GETCOUNT:
        return items_.count();
      case LB_GETCURSEL:
        return selected_;
      case LB_SETCURSEL:
        return on_set_selection(signed_index(wParam));
      case LB_GETTEXT:
        return on_get_text(signed_index(wParam), reinterpret_cast<LPSTR>(lParam));
      case LB_GETTEXTLEN:
        return on_get_text_length(signed_index(wParam));
      case LB_FINDSTRING:
        return or_error(items_.find_prefix(signed_index(wParam), text_param(lParam)));
      case LB_FINDSTRINGEXACT:
        return or_error(items_.find_exact(signed_index(wParam), text_param(lParam)));
      case LB_SELECTSTRING:
        return on_select_string(signed_index(wParam), text_param(lParam));
      case LB_GETTOPINDEX:
        return top_;
      case LB_SETTOPINDEX:
        return on_set_top(signed_index(wParam));
      default:
        return DefWindowProc(hwnd_, message, wParam, lParam);
    }
  }

 private:
  bool is_drop_down() const { return static_cast<bool>(report_); }
  static LRESULT or_error(int index) { return index < 0 ? LB_ERR : index; }

  // ---- Geometry ----
  bool draws_own_frame() const {
    if (!is_drop_down() && !has_style(hwnd_, WS_BORDER))
      return false;
    RECT outer;
    GetWindowRect(hwnd_, &outer);
    Rect inner = client_rect(hwnd_);
    return outer.right - outer.left == inner.width() && outer.bottom - outer.top == inner.height();
  }
  Rect inner_rect() const {
    Rect r = client_rect(hwnd_);
    if (!draws_own_frame())
      return r;
    int inset = !is_drop_down() && look_of(hwnd_) == Look::three_d ? 2 : 1;
    return {r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
  }
  int rows_that_fit() const { return std::max(1, inner_rect().height() / list_item_height()); }
  bool shows_bar() const {
    return has_style(hwnd_, WS_VSCROLL) && items_.count() > rows_that_fit();
  }
  Rect bar_rect() const {
    Rect inner = inner_rect();
    return {inner.right - GetSystemMetrics(SM_CXVSCROLL), inner.top, inner.right, inner.bottom};
  }
  Rect rows_rect() const {
    Rect inner = inner_rect();
    if (shows_bar())
      inner.right = bar_rect().left;
    return inner;
  }
  int visible_rows() const { return rows_that_fit(); }
  int highest_top() const { return std::max(0, items_.count() - visible_rows()); }
  ScrollBarGeometry bar_geometry() const {
    return ScrollBarGeometry(bar_rect(), items_.count(), visible_rows(), top_);
  }
  Rect row_rect(int index) const {
    Rect rows = rows_rect();
    int y = rows.top + (index - top_) * list_item_height();
    return {rows.left, y, rows.right, y + list_item_height()};
  }
  // The item under a point of the rows, clamped to the items; -1 when there are none.
  int item_at(int y) const {
    if (items_.count() == 0)
      return -1;
    int row = (y - rows_rect().top) / list_item_height();
    if (y < rows_rect().top)
      row = -1;
    return std::clamp(top_ + row, 0, items_.count() - 1);
  }

  // ---- Painting ----
  void on_paint() {
    PaintScope scope(hwnd_);
    const auto& look = painter_for(hwnd_);
    const gdi::Canvas& c = scope.canvas();
    gdi::PartState state;
    state.disabled = !IsWindowEnabled(hwnd_);
    state.focused = focused_;
    if (draws_own_frame()) {
      if (is_drop_down()) {
        look.popup_frame(c, client_rect(hwnd_));
      } else {
        look.field_border(c, client_rect(hwnd_), state);
      }
    }
    Rect rows = rows_rect();
    gdi::fill_rect(c, rows, look.window_background());
    gdi::Canvas clipped = c;
    clipped.clip = clipped.clip.intersect(rows.offset(c.origin_x, c.origin_y));
    int last = std::min(items_.count(), top_ + visible_rows() + 1);
    for (int i = top_; i < last; ++i)
      paint_row(clipped, look, state, i);
    if (focused_ && !is_drop_down()) {
      gdi::dotted_frame(clipped, row_rect(std::max(selected_, top_)), look.text_color({}));
    }
    if (shows_bar()) {
      auto bar = bar_geometry();
      look.vertical_scroll_bar(c, bar.bar(), bar.thumb_top(), bar.thumb_height(), state);
    }
  }

  void paint_row(const gdi::Canvas& c, const gdi::Painter& look, const gdi::PartState& state,
                 int index) {
    Rect row = row_rect(index);
    Pixel ink = look.text_color(state);
    if (index == selected_) {
      gdi::fill_rect(c, row, look.highlight());
      ink = look.highlight_text();
    }
    gdi::dialog_font().draw(c, row.left + kTextIndent, row.top, items_.at(index), ink);
  }

  // ---- Items ----
  LRESULT changed(int index) {
    repaint(hwnd_);
    return or_error(index);
  }

  LRESULT on_insert(int index, std::string_view text) {
    int inserted = items_.insert(index, text);
    if (inserted >= 0 && selected_ >= inserted)
      ++selected_;
    return changed(inserted);
  }

  LRESULT on_delete(int index) {
    int remaining = items_.erase(index);
    if (remaining < 0)
      return LB_ERR;
    if (selected_ == index)
      selected_ = -1;
    if (selected_ > index)
      --selected_;
    scroll_to(top_);
    return remaining;
  }

  void on_reset() {
    items_.clear();
    selected_ = -1;
    scroll_to(0);
  }

  LRESULT on_set_selection(int index) {
    if (!items_.valid(index)) {
      select(-1);
      return LB_ERR;
    }
    select(index);
    return index;
  }

  LRESULT on_get_text(int index, LPSTR buffer) const {
    if (!items_.valid(index) || buffer == nullptr)
      return LB_ERR;
    const std::string& text = items_.at(index);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
  }

  LRESULT on_get_text_length(int index) const {
    return items_.valid(index) ? static_cast<LRESULT>(items_.at(index).size()) : LB_ERR;
  }

  LRESULT on_select_string(int start, std::string_view prefix) {
    int found = items_.find_prefix(start, prefix);
    if (found >= 0)
      select(found);
    return or_error(found);
  }

  LRESULT on_set_top(int index) {
    if (!items_.valid(index))
      return LB_ERR;
    scroll_to(index);
    return LB_OKAY;
  }

  // ---- Selection and scrolling ----
  void select(int index) {
    selected_ = index;
    if (index >= 0)
      make_visible(index);
    repaint(hwnd_);
  }

  // A selection the user made: reported with LBS_NOTIFY when it changed.
  void user_select(int index) {
    int before = selected_;
    select(index);
    if (selected_ != before && !is_drop_down() && has_style(hwnd_, LBS_NOTIFY)) {
      notify_parent(hwnd_, LBN_SELCHANGE);
    }
  }

  void make_visible(int index) {
    if (index < top_)
      scroll_to(index);
    if (index >= top_ + visible_rows())
      scroll_to(index - visible_rows() + 1);
  }

  void scroll_to(int top) {
    top_ = std::clamp(top, 0, highest_top());
    repaint(hwnd_);
  }

  // ---- Keyboard ----
  void on_key_down(WPARAM key) {
    if (items_.count() == 0)
      return;
    int page = std::max(1, visible_rows() - 1);
    int from = selected_;
    int to = from;
    switch (key) {
      case VK_UP:
        to = from < 0 ? 0 : from - 1;
        break;
      case VK_DOWN:
        to = from + 1;
        break;
      case VK_HOME:
        to = 0;
        break;
      case VK_END:
        to = items_.count() - 1;
        break;
      case VK_PRIOR:
        to = from - page;
        break;
      case VK_NEXT:
        to = from + page;
        break;
      default:
        return;
    }
    user_select(std::clamp(to, 0, items_.count() - 1));
  }

  void on_char(WPARAM code) {
    if (code <= 0x20 || code >= 0x80)
      return;
    char letter = static_cast<char>(code);
    int found = items_.find_prefix(selected_, std::string_view(&letter, 1));
    if (found >= 0)
      user_select(found);
  }

  // ---- Mouse ----
  void on_button_down(POINT point) {
    if (is_drop_down() && !client_rect(hwnd_).contains(point.x, point.y)) {
      report_(DropDownEvent::cancelled, selected_);
      return;
    }
    if (!is_drop_down() && GetFocus() != hwnd_)
      SetFocus(hwnd_);
    if (shows_bar() && bar_rect().contains(point.x, point.y)) {
      on_bar_press(point);
      return;
    }
    if (!rows_rect().contains(point.x, point.y))
      return;
    mouse_ = Mouse::selecting;
    if (!is_drop_down())
      SetCapture(hwnd_);
    user_select(item_at(point.y));
  }

  void on_bar_press(POINT point) {
    auto bar = bar_geometry();
    int page = std::max(1, visible_rows() - 1);
    switch (bar.part_at(point.x, point.y)) {
      case ScrollBarGeometry::Part::up_arrow:
        scroll_to(top_ - 1);
        break;
      case ScrollBarGeometry::Part::down_arrow:
        scroll_to(top_ + 1);
        break;
      case ScrollBarGeometry::Part::page_up:
        scroll_to(top_ - page);
        break;
      case ScrollBarGeometry::Part::page_down:
        scroll_to(top_ + page);
        break;
      case ScrollBarGeometry::Part::thumb:
        mouse_ = Mouse::thumb;
        thumb_grip_ = point.y - bar.track_top() - bar.thumb_top();
        if (!is_drop_down())
          SetCapture(hwnd_);
        break;
      case ScrollBarGeometry::Part::none:
        break;
    }
  }

  void on_mouse_move(POINT point) {
    if (mouse_ == Mouse::thumb) {
      auto bar = bar_geometry();
      scroll_to(bar.top_for_thumb_at(point.y - bar.track_top() - thumb_grip_));
      return;
    }
    bool follows =
        mouse_ == Mouse::selecting || (is_drop_down() && rows_rect().contains(point.x, point.y));
    if (!follows || items_.count() == 0)
      return;
    int index = item_at(point.y);
    if (point.y < rows_rect().top && top_ > 0)
      index = top_ - 1;
    user_select(index);
  }

  void on_button_up(POINT point) {
    Mouse was = mouse_;
    mouse_ = Mouse::idle;
    if (!is_drop_down() && GetCapture() == hwnd_)
      ReleaseCapture();
    if (is_drop_down() && was == Mouse::selecting && rows_rect().contains(point.x, point.y) &&
        items_.valid(selected_)) {
      report_(DropDownEvent::picked, selected_);
    } else if (is_drop_down() && was == Mouse::idle && rows_rect().contains(point.x, point.y) &&
               items_.valid(item_at(point.y))) {
      // A drag that began on the combo box's button and ends on an item picks it.
      select(item_at(point.y));
      report_(DropDownEvent::picked, selected_);
    }
  }

  void on_double_click(POINT point) {
    if (is_drop_down()) {
      on_button_down(point);
      return;
    }
    on_button_down(point);
    if (mouse_ == Mouse::selecting && has_style(hwnd_, LBS_NOTIFY) && selected_ >= 0) {
      notify_parent(hwnd_, LBN_DBLCLK);
    }
  }

  void on_wheel(int delta) {
    int steps = std::max(1, std::abs(delta) / kWheelStep) * kRowsPerWheelStep;
    scroll_to(delta > 0 ? top_ - steps : top_ + steps);
  }

  void on_focus(bool focused, WORD code) {
    focused_ = focused;
    if (!focused)
      on_cancel_mode();
    repaint(hwnd_);
    if (has_style(hwnd_, LBS_NOTIFY))
      notify_parent(hwnd_, code);
  }

  // The window system takes the mouse away (the program lost the desktop's focus): a drop-down
  // closes.
  void on_cancel_mode() {
    if (mouse_ != Mouse::idle && !is_drop_down() && GetCapture() == hwnd_)
      ReleaseCapture();
    mouse_ = Mouse::idle;
    if (is_drop_down() && IsWindowVisible(hwnd_))
      report_(DropDownEvent::cancelled, selected_);
  }

  enum class Mouse { idle, selecting, thumb };

  HWND hwnd_;
  ListItems items_;
  int selected_ = -1;
  int top_ = 0;
  bool focused_ = false;
  Mouse mouse_ = Mouse::idle;
  int thumb_grip_ = 0;
  DropDownReport report_;
};

}  // namespace

LRESULT CALLBACK list_box_procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE)
    set_window_data(hwnd, std::make_unique<ListBox>(hwnd));
  if (auto* list = window_data<ListBox>(hwnd))
    return list->handle(message, wParam, lParam);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void make_drop_down(HWND list, DropDownReport report) {
  if (auto* data = window_data<ListBox>(list))
    data->become_drop_down(std::move(report));
}

int list_item_height() {
  return gdi::dialog_font().height();
}

}  // namespace platform::controls
