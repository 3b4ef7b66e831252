// Turns a drop-down combo box into a drop-down list: its field takes no typing, paste or deletion,
// so it only ever shows one of the list's items, while the keys that open the list and step
// through it still work.
#pragma once

#include "platform/types.h"

namespace platform::commdlg {

class ReadOnlyComboField {
 public:
  ReadOnlyComboField() = default;
  ~ReadOnlyComboField();
  ReadOnlyComboField(const ReadOnlyComboField&) = delete;
  ReadOnlyComboField& operator=(const ReadOnlyComboField&) = delete;

  // Subclasses the combo box's field (its first child window).
  void attach(HWND combo, HINSTANCE instance);

 private:
  FARPROC procedure_;
};

}  // namespace platform::commdlg
