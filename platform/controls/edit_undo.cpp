/*
 * Keeps one snapshot of the field, holding it through a run of typing and trading it on undo.
 */
#include "controls/edit_undo.h"

#include <utility>

namespace platform::controls {

void EditUndo::record(const EditText& before, const EditText& after, Change kind) {
  const bool continues_run = kind == Change::typing && typing_run_ && saved_ &&
                             !before.has_selection() && before.caret() == run_end_;
  // Within a run the older snapshot stays, so undo after typing "abc" goes back to before the "a".
  if (!continues_run)
    saved_ = before;
  typing_run_ = kind == Change::typing;
  run_end_ = after.caret();
}

std::optional<EditText> EditUndo::undo(const EditText& current) {
  if (!saved_)
    return std::nullopt;
  std::optional<EditText> restored = std::exchange(saved_, current);
  // The next typed character then takes a fresh snapshot.
  typing_run_ = false;
  return restored;
}

void EditUndo::clear() {
  saved_.reset();
  typing_run_ = false;
}

}  // namespace platform::controls
