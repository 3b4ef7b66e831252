/*
 * Runs one control in two roles: a plain list box, which takes the focus and notifies its parent,
 * and a drop-down list, which answers through a callback. Whether report_ is set tells them apart.
 * Items and selection live in a ListModel, which become_drop_down swaps for the one it is given.
 * Choices by the user go through user_select to select, which scrolls the item into view. Painting
 * and hit testing derive rows from the same rectangles and top_, so what is drawn is what a click
 * finds.
 */
#include "controls/list_box.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "controls/control.h"
#include "controls/control_support.h"
#include "controls/list_model.h"
#include "controls/scroll_bar.h"
#include "gdi/text.h"

namespace platform::controls {

namespace {

constexpr int kTextIndent = 2;
constexpr int kWheelStep = 120;
constexpr int kRowsPerWheelStep = 3;

int signed_index(WPARAM wParam) {
  // Reads the low 16 bits as signed, so 0xFFFF arrives as -1 and not as 65535.
  return static_cast<short>(wParam);
}

class ListBox final : public Control {
 public:
  explicit ListBox(HWND hwnd)
      : Control(hwnd), model_(std::make_shared<ListModel>(has_style(hwnd, LBS_SORT))) {}

  void become_drop_down(DropDownReport report, std::shared_ptr<ListModel> model) {
    report_ = std::move(report);
    model_ = std::move(model);
    // Comes last because the clamp inside uses the new model's item count, and the role set by
    // report_ affects the frame and so the number of rows.
    scroll_to(0);
  }

 private:
  UINT on_get_dialog_code(const MSG*) override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
  void on_set_focus() override { on_focus(true, LBN_SETFOCUS); }
  void on_kill_focus() override { on_focus(false, LBN_KILLFOCUS); }
  void on_enable(bool) override { scroll_to(top_); }
  // A new height changes how far the list may scroll. With 20 items and 5 rows top_ can be 15;
  // growing to 8 rows brings it down to 12.
  void on_size() override { scroll_to(top_); }

  std::optional<LRESULT> on_control_message(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case LB_GETTOPINDEX:
        return top_;
      case LB_SETTOPINDEX:
        return on_set_top(signed_index(wParam));
      default:
        if (auto result = list_model_message(*model_, message, wParam, lParam)) {
          after_model_message(message);
          return *result;
        }
        return std::nullopt;
    }
  }

  bool is_drop_down() const { return static_cast<bool>(report_); }
  int selected() const { return model_->selected; }

  // ---- Geometry ----
  bool draws_own_frame() const {
    if (!is_drop_down() && !has_style(hwnd(), WS_BORDER))
      return false;
    RECT outer;
    GetWindowRect(hwnd(), &outer);
    Rect inner = client_rect(hwnd());
    return outer.right - outer.left == inner.width() && outer.bottom - outer.top == inner.height();
  }
  Rect inner_rect() const {
    Rect r = client_rect(hwnd());
    if (!draws_own_frame())
      return r;
    // A drop-down has a frame of 1 in either look, which has to agree with kFrame in
    // drop_down_width_for.
    int inset = !is_drop_down() && look_of(hwnd()) == Look::three_d ? 2 : 1;
    return {r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
  }
  int item_height() const {
    return model_->row_height > 0 ? model_->row_height : list_item_height();
  }
  // Counts whole rows, at least one: a height of 70 with items of 16 gives 4, and a window lower
  // than one item still gives 1.
  int rows_that_fit() const { return std::max(1, inner_rect().height() / item_height()); }
  bool shows_bar() const {
    // Counts rows from inner_rect on purpose: rows_rect calls shows_bar itself, so using it here
    // would recurse without end.
    return has_style(hwnd(), WS_VSCROLL) && model_->items.count() > rows_that_fit();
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
  int highest_top() const { return std::max(0, model_->items.count() - visible_rows()); }
  ScrollBarGeometry bar_geometry() const {
    return ScrollBarGeometry(bar_rect(), model_->items.count(), visible_rows(), top_);
  }
  Rect row_rect(int index) const {
    Rect rows = rows_rect();
    int y = rows.top + (index - top_) * item_height();
    return {rows.left, y, rows.right, y + item_height()};
  }
  // The item under a point of the rows, clamped to the items; -1 when there are none.
  int item_at(int y) const {
    if (model_->items.count() == 0)
      return -1;
    int row = (y - rows_rect().top) / item_height();
    // Integer division rounds toward zero, so a point 5 pixels above the rows would count as row
    // 0. Setting -1 makes it the item before top_: with top_ at 3, item 2.
    if (y < rows_rect().top)
      row = -1;
    return std::clamp(top_ + row, 0, model_->items.count() - 1);
  }

  // ---- Painting ----
  void on_paint() override {
    PaintScope scope(hwnd());
    const auto& look = painter_for(hwnd());
    const gdi::Canvas& c = scope.canvas();
    gdi::PartState state;
    state.disabled = !IsWindowEnabled(hwnd());
    state.focused = focused_;
    if (draws_own_frame()) {
      if (is_drop_down()) {
        look.popup_frame(c, client_rect(hwnd()));
      } else {
        look.field_border(c, client_rect(hwnd()), state);
      }
    }
    Rect rows = rows_rect();
    gdi::fill_rect(c, rows, look.window_background());
    gdi::Canvas clipped = c;
    clipped.clip = clipped.clip.intersect(rows.offset(c.origin_x, c.origin_y));
    // Takes in one row more than fits whole, so that a partly visible row at the bottom is painted
    // too; the clip cuts it off.
    int last = std::min(model_->items.count(), top_ + visible_rows() + 1);
    for (int i = top_; i < last; ++i)
      paint_row(clipped, look, state, i);
    if (focused_ && !is_drop_down()) {
      // With no selection, or one scrolled off above, the focus frame falls on the top row.
      gdi::dotted_frame(clipped, row_rect(std::max(model_->selected, top_)), look.text_color({}));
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
    if (index == model_->selected) {
      gdi::fill_rect(c, row, look.highlight());
      ink = look.highlight_text();
    }
    // Clipped to its row: marks and letters of other scripts may reach past the face's line.
    const gdi::Font& font = gdi::dialog_font();
    const std::string& item = model_->items.at(index);
    // When the model sets the row height, the text is moved so that its baseline falls on
    // row_baseline: a baseline of 13 with an ascent of 11 starts the text at 2.
    const int top = model_->row_height > 0 ? model_->row_baseline - font.ascent() : 0;
    if (model_->leading_ellipsis) {
      const int room = row.width() - 2 * kTextIndent;
      font.draw(c.sub(row), kTextIndent, top, gdi::with_leading_ellipsis(font, item, room), ink);
    } else {
      font.draw(c.sub(row), kTextIndent, top, item, ink);
    }
  }

  // ---- Items ----
  // A selection a program made comes into view; every change shows.
  void after_model_message(UINT message) {
    if ((message == LB_SETCURSEL || message == LB_SELECTSTRING) && selected() >= 0)
      make_visible(selected());
    // Runs after every message the model handled, because a change in the items can leave top_
    // past the last allowed row.
    scroll_to(top_);
  }

  LRESULT on_set_top(int index) {
    if (!model_->items.valid(index))
      return LB_ERR;
    scroll_to(index);
    return LB_OKAY;
  }

  // ---- Selection and scrolling ----
  void select(int index) {
    model_->selected = index;
    if (index >= 0)
      make_visible(index);
    repaint(hwnd());
  }

  // A selection the user made: reported with LBS_NOTIFY when it changed.
  void user_select(int index) {
    // Kept so that choosing the item already selected sends no LBN_SELCHANGE. A drop-down sends
    // none either; its choice goes out through report_ when the button is released.
    int before = model_->selected;
    select(index);
    if (model_->selected != before && !is_drop_down() && has_style(hwnd(), LBS_NOTIFY)) {
      notify_parent(hwnd(), LBN_SELCHANGE);
    }
  }

  void make_visible(int index) {
    if (index < top_)
      scroll_to(index);
    // Scrolls just far enough to make the item the last whole row: with 5 rows, item 7 gives a top
    // of 3, showing 3 to 7.
    if (index >= top_ + visible_rows())
      scroll_to(index - visible_rows() + 1);
  }

  void scroll_to(int top) {
    // After construction top_ changes only here, which keeps it from 0 to highest_top.
    top_ = std::clamp(top, 0, highest_top());
    repaint(hwnd());
  }

  // ---- Keyboard ----
  void on_key_down(UINT key, LPARAM) override {
    if (model_->items.count() == 0)
      return;
    // One row less than is visible, so a row of the old page stays in view as a landmark.
    int page = std::max(1, visible_rows() - 1);
    int from = model_->selected;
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
        to = model_->items.count() - 1;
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
    // The clamp lets the cases above overshoot. From no selection, -1, Down gives 0, and Page Down
    // with a page of 4 gives 3.
    user_select(std::clamp(to, 0, model_->items.count() - 1));
  }

  void on_char(WPARAM code) override {
    // Accepts 0x21 to 0x7F, where a single byte is a whole UTF-8 character, as the one-letter
    // prefix below needs.
    if (code <= 0x20 || code >= 0x80)
      return;
    char letter = static_cast<char>(code);
    int found = model_->items.find_prefix(model_->selected, std::string_view(&letter, 1));
    if (found >= 0)
      user_select(found);
  }

  // ---- Mouse ----
  void on_button_down(POINT point) override {
    if (is_drop_down() && !client_rect(hwnd()).contains(point.x, point.y)) {
      report_(DropDownEvent::cancelled, model_->selected);
      return;
    }
    if (!is_drop_down() && GetFocus() != hwnd())
      SetFocus(hwnd());
    if (shows_bar() && bar_rect().contains(point.x, point.y)) {
      on_bar_press(point);
      return;
    }
    if (!rows_rect().contains(point.x, point.y))
      return;
    mouse_ = Mouse::selecting;
    if (!is_drop_down())
      SetCapture(hwnd());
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
        // Remembers where on the thumb the press fell, so it does not jump to the mouse. With the
        // track at 16 and the thumb 20 below it, a press at y 40 gives 4; moving to 50 then asks
        // for a thumb at 30.
        thumb_grip_ = point.y - bar.track_top() - bar.thumb_top();
        if (!is_drop_down())
          SetCapture(hwnd());
        break;
      case ScrollBarGeometry::Part::none:
        break;
    }
  }

  void on_mouse_move(POINT point) override {
    if (mouse_ == Mouse::thumb) {
      auto bar = bar_geometry();
      scroll_to(bar.top_for_thumb_at(point.y - bar.track_top() - thumb_grip_));
      return;
    }
    // In a drop-down the selection follows the mouse over the rows even with no button down; a
    // plain list box needs a press on a row first.
    bool follows =
        mouse_ == Mouse::selecting || (is_drop_down() && rows_rect().contains(point.x, point.y));
    if (!follows || model_->items.count() == 0)
      return;
    int index = item_at(point.y);
    if (point.y < rows_rect().top && top_ > 0)
      index = top_ - 1;
    user_select(index);
  }

  void on_button_up(POINT point) override {
    Mouse was = mouse_;
    // Reset before the capture is released or a pick reported, so code run by those calls finds no
    // press under way; the copy above still tells which kind it was.
    mouse_ = Mouse::idle;
    if (!is_drop_down() && GetCapture() == hwnd())
      ReleaseCapture();
    if (is_drop_down() && was == Mouse::selecting && rows_rect().contains(point.x, point.y) &&
        model_->items.valid(model_->selected)) {
      report_(DropDownEvent::picked, model_->selected);
    } else if (is_drop_down() && was == Mouse::idle && rows_rect().contains(point.x, point.y) &&
               model_->items.valid(item_at(point.y))) {
      // A drag that began on the combo box's button and ends on an item picks it.
      select(item_at(point.y));
      report_(DropDownEvent::picked, model_->selected);
    }
  }

  void on_double_click(POINT point) override {
    if (is_drop_down()) {
      on_button_down(point);
      return;
    }
    on_button_down(point);
    // The press just handled sets this state only when it lands on a row, so double clicks on the
    // scroll bar send no LBN_DBLCLK.
    if (mouse_ == Mouse::selecting && has_style(hwnd(), LBS_NOTIFY) && model_->selected >= 0) {
      notify_parent(hwnd(), LBN_DBLCLK);
    }
  }

  void on_wheel(int delta, LPARAM) override {
    // A delta of 240 moves 6 rows. Smaller deltas count as one full step, so 30 still moves 3.
    int steps = std::max(1, std::abs(delta) / kWheelStep) * kRowsPerWheelStep;
    scroll_to(delta > 0 ? top_ - steps : top_ + steps);
  }

  void on_focus(bool focused, WORD code) {
    focused_ = focused;
    if (!focused)
      on_cancel_mode();
    repaint(hwnd());
    if (has_style(hwnd(), LBS_NOTIFY))
      notify_parent(hwnd(), code);
  }

  // The window system takes the mouse away (the program lost the desktop's focus): a drop-down
  // closes.
  void on_cancel_mode() override {
    if (mouse_ != Mouse::idle && !is_drop_down() && GetCapture() == hwnd())
      ReleaseCapture();
    mouse_ = Mouse::idle;
    // Reports only while the list is showing, so a hidden drop-down stays silent.
    if (is_drop_down() && IsWindowVisible(hwnd()))
      report_(DropDownEvent::cancelled, model_->selected);
  }

  enum class Mouse { idle, selecting, thumb };

  std::shared_ptr<ListModel> model_;
  int top_ = 0;
  bool focused_ = false;
  Mouse mouse_ = Mouse::idle;
  int thumb_grip_ = 0;
  DropDownReport report_;
};

}  // namespace

const WindowProcedure list_box_procedure = control_procedure<make_control<ListBox>>;

void make_drop_down(HWND list, DropDownReport report, std::shared_ptr<ListModel> model) {
  if (auto* data = window_data<ListBox>(list))
    data->become_drop_down(std::move(report), std::move(model));
}

int list_item_height() {
  return gdi::dialog_font().height();
}

int drop_down_width_for(int text_width, bool scrolls) {
  constexpr int kFrame = 1;
  // Adds what inner_rect and paint_row take off again: a text 100 wide needs 106 without a scroll
  // bar.
  return text_width + 2 * kTextIndent + 2 * kFrame + (scrolls ? GetSystemMetrics(SM_CXVSCROLL) : 0);
}

}  // namespace platform::controls
