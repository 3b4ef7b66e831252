#include "autocomplete/suggestion_popup.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "gdi/text.h"
#include "platform/win16.h"
#include "user/services.h"

namespace platform::autocomplete {

namespace {

constexpr int kMostVisibleRows = 8;
constexpr int kFrame = 1;  // the drop-down's one-pixel frame above and below

}  // namespace

SuggestionPopup::SuggestionPopup(HWND box, controls::DropDownReport report)
    : box_(box), report_(std::move(report)), rows_(std::make_shared<controls::ListModel>(false)) {}

SuggestionPopup::~SuggestionPopup() {
  close();
  // The window system destroys an owned popup with its owner, which may have happened already.
  if (IsWindow(window_))
    DestroyWindow(window_);
}

void SuggestionPopup::create_window() {
  HINSTANCE instance(GetWindowWord(box_, GWW_HINSTANCE));
  window_ = CreateWindow(controls::kDropDownListClass, "", WS_POPUP | WS_BORDER | WS_VSCROLL, 0, 0,
                         1, 1, top_level_of(box_), HMENU(), instance, nullptr);
  controls::make_drop_down(window_, report_, rows_);
}

void SuggestionPopup::prepare() {
  if (IsWindow(window_))
    return;
  create_window();
  place(kMostVisibleRows);  // the size it mostly opens at: that first resize is done
}

void SuggestionPopup::show(const std::vector<std::string>& rows) {
  if (!IsWindow(window_))
    create_window();
  rows_->items.clear();
  for (const std::string& text : rows)
    rows_->items.add(text);
  rows_->selected = -1;
  fit_rows(rows);
  place(static_cast<int>(rows.size()));
  SendMessage(window_, LB_SETTOPINDEX, 0, 0);
  if (open_)
    return;
  open_ = true;
  ShowWindow(window_, SW_SHOW);
  SetCapture(window_);
}

// The widest text, and a row height (with the baseline in it) that holds the tallest.
void SuggestionPopup::fit_rows(const std::vector<std::string>& rows) {
  const gdi::Font& font = gdi::dialog_font();
  int ascent = font.ascent();
  int descent = font.descent();
  widest_ = 0;
  // Rows from one directory share their start: a plain row's width is the one before it, less the
  // end where the two differ, plus its own end (the face's advances add up).
  std::string_view plain_before;
  int plain_width = -1;
  for (const std::string& text : rows) {
    if (plain_width >= 0) {
      const auto from = static_cast<std::size_t>(
          std::mismatch(text.begin(), text.end(), plain_before.begin(), plain_before.end()).first -
          text.begin());
      const std::optional<int> end = font.ascii_width(std::string_view(text).substr(from));
      if (end) {
        plain_width += *end - *font.ascii_width(plain_before.substr(from));
        plain_before = text;
        widest_ = std::max(widest_, plain_width);
        continue;
      }
    }
    const gdi::LineExtent extent = font.extent(text);
    const bool plain = font.ascii_width(text).has_value();
    plain_before = plain ? std::string_view(text) : std::string_view();
    plain_width = plain ? extent.width : -1;
    widest_ = std::max(widest_, extent.width);
    ascent = std::max(ascent, extent.ascent);
    descent = std::max(descent, extent.descent);
  }
  const bool taller = ascent + descent > font.height();
  rows_->row_height = taller ? ascent + descent : 0;
  rows_->row_baseline = taller ? ascent : 0;
  rows_->leading_ellipsis = true;
}

void SuggestionPopup::place(int rows) {
  RECT box;
  GetWindowRect(box_, &box);
  const int row_height = rows_->row_height > 0 ? rows_->row_height : controls::list_item_height();
  const int height = std::clamp(rows, 1, kMostVisibleRows) * row_height + 2 * kFrame;
  const int screen_width = GetSystemMetrics(SM_CXSCREEN);
  const int needed = controls::drop_down_width_for(widest_, rows > kMostVisibleRows);
  const int width =
      std::min(std::max(needed, static_cast<int>(box.right - box.left)), screen_width);
  int x = box.left;
  if (x + width > screen_width)
    x = std::max(0, screen_width - width);
  int y = box.bottom;
  if (y + height > GetSystemMetrics(SM_CYSCREEN) && box.top - height >= 0)
    y = box.top - height;
  MoveWindow(window_, x, y, width, height, TRUE);
}

void SuggestionPopup::close() {
  if (!open_)
    return;
  // Cleared before the capture is released, so that a close() called again during the release
  // returns at once.
  open_ = false;
  if (GetCapture() == window_)
    ReleaseCapture();
  if (IsWindow(window_))
    ShowWindow(window_, SW_HIDE);
}

int SuggestionPopup::highlighted() const {
  return rows_->items.valid(rows_->selected) ? rows_->selected : -1;
}

void SuggestionPopup::highlight(int row) {
  SendMessage(window_, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

const std::string& SuggestionPopup::row(int index) const {
  return rows_->items.at(index);
}

}  // namespace platform::autocomplete
