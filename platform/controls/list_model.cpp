/*
 * Carries out LB_ messages on a ListModel: list_model_message decodes the parameters and hands the
 * work to a helper or straight to the items. Helpers that add or remove items also adjust the
 * selected index, so it keeps naming the same text when rows shift. A message not handled here
 * gives nullopt, which the caller can tell from a result of 0 or LB_ERR.
 */
#include "controls/list_model.h"

#include <cstring>
#include <string_view>

#include "platform/messages.h"

namespace platform::controls {

namespace {

// The cast keeps the low 16 bits with their sign, so a wParam of 0xFFFF becomes -1: append, no
// selection or search from the top.
int signed_index(WPARAM wParam) {
  return static_cast<short>(wParam);
}
std::string_view text_param(LPARAM lParam) {
  auto* text = reinterpret_cast<LPCSTR>(lParam);
  return text ? std::string_view(text) : std::string_view();
}
LRESULT or_error(int index) {
  return index < 0 ? LB_ERR : index;
}

LRESULT insert(ListModel& m, int index, std::string_view text) {
  int inserted = m.items.insert(index, text);
  // With item 2 selected, an insert at 1 pushes that text to row 3, so the selection follows. No
  // selection (-1) is less than any inserted index and stays.
  if (inserted >= 0 && m.selected >= inserted)
    ++m.selected;
  return or_error(inserted);
}

LRESULT add(ListModel& m, std::string_view text) {
  int added = m.items.add(text);
  if (m.selected >= added)
    ++m.selected;
  return added;
}

LRESULT erase(ListModel& m, int index) {
  int remaining = m.items.erase(index);
  if (remaining < 0)
    return LB_ERR;
  // Once set to -1 the selection cannot pass the next test, because a successful erase means index
  // is at least 0.
  if (m.selected == index)
    m.selected = -1;
  if (m.selected > index)
    --m.selected;
  return remaining;
}

// An index of -1 clears the selection and so returns LB_ERR, just as a bad index does.
LRESULT set_selection(ListModel& m, int index) {
  m.selected = m.items.valid(index) ? index : -1;
  return or_error(m.selected);
}

// Copies the item and its terminator: the caller's buffer must hold CB_GETLBTEXTLEN + 1 bytes.
LRESULT get_text(const ListModel& m, int index, LPSTR buffer) {
  if (!m.items.valid(index) || buffer == nullptr)
    return LB_ERR;
  const std::string& text = m.items.at(index);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<LRESULT>(text.size());
}

// A search without a match leaves the selection as it was.
LRESULT select_string(ListModel& m, int start, std::string_view prefix) {
  int found = m.items.find_prefix(start, prefix);
  if (found >= 0)
    m.selected = found;
  return or_error(found);
}

}  // namespace

std::optional<LRESULT> list_model_message(ListModel& m, UINT message, WPARAM wParam,
                                          LPARAM lParam) {
  int index = signed_index(wParam);
  switch (message) {
    case LB_ADDSTRING:
      return add(m, text_param(lParam));
    case LB_INSERTSTRING:
      return insert(m, index, text_param(lParam));
    case LB_DELETESTRING:
      return erase(m, index);
    case LB_RESETCONTENT:
      m.items.clear();
      m.selected = -1;
      return 0;
    case LB_GETCOUNT:
      return m.items.count();
    case LB_GETCURSEL:
      return or_error(m.selected);
    case LB_SETCURSEL:
      return set_selection(m, index);
    case LB_GETTEXT:
      return get_text(m, index, reinterpret_cast<LPSTR>(lParam));
    case LB_GETTEXTLEN:
      return m.items.valid(index) ? static_cast<LRESULT>(m.items.at(index).size()) : LB_ERR;
    case LB_FINDSTRING:
      return or_error(m.items.find_prefix(index, text_param(lParam)));
    case LB_FINDSTRINGEXACT:
      return or_error(m.items.find_exact(index, text_param(lParam)));
    case LB_SELECTSTRING:
      return select_string(m, index, text_param(lParam));
    default:
      return std::nullopt;
  }
}

}  // namespace platform::controls
