// The items and the selected item of a list, apart from any window, with the LB_ messages that
// work on them. A list box window shows one; a combo box keeps its own and lends it to its
// drop-down list, so the items outlive the popup (which is destroyed with its owner window, before
// the combo box itself).
#pragma once

#include <optional>

#include "controls/list_items.h"
#include "platform/types.h"

namespace platform::controls {

struct ListModel {
  explicit ListModel(bool sorted) : items(sorted) {}
  ListItems items;
  int selected = -1;  // -1: none
  // Rows taller than the dialog face's line (0: the face's height), with the text's baseline
  // `row_baseline` pixels below each row's top: for items in taller scripts.
  int row_height = 0;
  int row_baseline = 0;
  // A row too long for the list shows its end, after a leading ellipsis, instead of its start.
  bool leading_ellipsis = false;
};

// The result of an LB_ message about items or the selection (adding, inserting, deleting,
// resetting, counting, reading, finding and selecting); nothing for any other message.
std::optional<LRESULT> list_model_message(ListModel& model, UINT message, WPARAM wParam,
                                          LPARAM lParam);

}  // namespace platform::controls
