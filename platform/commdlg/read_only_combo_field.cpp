/*
 * Puts a procedure in front of the combo box's field that swallows the messages that would edit
 * its text and passes the others to the field's earlier procedure. attach installs it and records
 * the earlier procedure in a table keyed by window handle. The new procedure looks there on each
 * message and removes the entry when the field is destroyed.
 */
#include "commdlg/read_only_combo_field.h"

#include <map>

#include "platform/kernel.h"
#include "platform/user.h"
#include "user/user_state.h"

namespace platform::commdlg {
namespace {

// The procedure each subclassed field had before, by field.
struct SubclassedFields {
  std::map<WORD, FARPROC> previous;
};

SubclassedFields& fields() {
  return UserState::current().area_state<SubclassedFields>();
}

bool is_navigation_key(WPARAM key) {
  switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_F4:
      return true;
    default:
      return false;
  }
}

// Letters and Backspace arrive as WM_CHAR, Delete as WM_KEYDOWN. WM_SETTEXT is not listed, so a
// chosen item can still be put in the field.
bool changes_text(UINT message, WPARAM wParam) {
  switch (message) {
    case WM_CHAR:
      return wParam != VK_TAB && wParam != VK_RETURN && wParam != VK_ESCAPE;
    case WM_KEYDOWN:
      return !is_navigation_key(wParam);
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
      return true;
    default:
      return false;
  }
}

LRESULT CALLBACK read_only_field_procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto& previous = fields().previous;
  const auto found = previous.find(hwnd.value);
  if (found == previous.end())
    return DefWindowProc(hwnd, message, wParam, lParam);
  // Copied before the erase below, which invalidates found.
  const FARPROC original = found->second;
  if (message == WM_NCDESTROY)
    previous.erase(found);
  if (changes_text(message, wParam))
    return 0;
  return CallWindowProc(original, hwnd, message, wParam, lParam);
}

}  // namespace

ReadOnlyComboField::~ReadOnlyComboField() {
  // The field must be gone by now, since its window procedure is the instance freed here.
  if (procedure_)
    FreeProcInstance(procedure_);
}

void ReadOnlyComboField::attach(HWND combo, HINSTANCE instance) {
  const HWND field = GetWindow(combo, GW_CHILD);
  if (!field || procedure_)
    return;
  procedure_ = MakeProcInstance(read_only_field_procedure, instance);
  if (!procedure_)
    return;
  const LONG previous = SetWindowLong(field, GWL_WNDPROC, static_cast<LONG>(procedure_));
  fields().previous[field.value] = FARPROC(static_cast<std::uint32_t>(previous));
}

}  // namespace platform::commdlg
