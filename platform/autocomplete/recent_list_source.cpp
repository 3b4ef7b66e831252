/*
 * Asks the combo box for its item count, copies each item's text out by messages and keeps those
 * that pass the prefix test.
 */
#include "autocomplete/recent_list_source.h"

#include "controls/list_items.h"
#include "platform/user.h"

namespace platform::autocomplete {

namespace {

std::string item_text(HWND box, int index) {
  LRESULT length = SendMessage(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0)
    return {};
  // One byte more than the reported length, because CB_GETLBTEXT also writes a closing NUL; the
  // resize below drops it again.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  SendMessage(box, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

}  // namespace

std::vector<std::string> recent_suggestions(HWND box, std::string_view text) {
  std::vector<std::string> rows;
  int count = static_cast<int>(SendMessage(box, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    std::string item = item_text(box, i);
    if (controls::starts_with_ignoring_case(item, text))
      rows.push_back(std::move(item));
  }
  return rows;
}

}  // namespace platform::autocomplete
