#include "autocomplete/suggestion_popup.h"

#include <algorithm>

#include "platform/win16.h"
#include "user/services.h"

namespace platform::autocomplete {

namespace {

constexpr int kMostVisibleRows = 8;
constexpr int kFrame = 1;  // the drop-down's one-pixel frame on each side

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
  place(static_cast<int>(rows.size()));
  SendMessage(window_, LB_SETTOPINDEX, 0, 0);
  if (open_)
    return;
  open_ = true;
  ShowWindow(window_, SW_SHOW);
  SetCapture(window_);
}

void SuggestionPopup::place(int rows) {
  RECT box;
  GetWindowRect(box_, &box);
  int height = std::clamp(rows, 1, kMostVisibleRows) * controls::list_item_height() + 2 * kFrame;
  int y = box.bottom;
  if (y + height > GetSystemMetrics(SM_CYSCREEN) && box.top - height >= 0)
    y = box.top - height;
  MoveWindow(window_, box.left, y, box.right - box.left, height, TRUE);
}

void SuggestionPopup::close() {
  if (!open_)
    return;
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
