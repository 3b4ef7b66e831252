// The classic edit field's single level of undo: the text and selection as they were before the
// last change. A run of typing (each character where the one before it ended, with nothing else
// between) is one change. Undoing swaps the field with what was kept, so a second undo redoes.
#pragma once

#include <optional>

#include "controls/edit_text.h"

namespace platform::controls {

class EditUndo {
 public:
  enum class Change { typing, other };

  // Notes a change that turned `before` into `after`.
  void record(const EditText& before, const EditText& after, Change kind);
  bool can_undo() const { return saved_.has_value(); }
  // The state to go back to, keeping `current` in its place; nothing when there is none.
  std::optional<EditText> undo(const EditText& current);
  void clear();

 private:
  std::optional<EditText> saved_;
  bool typing_run_ = false;
  std::size_t run_end_ = 0;  // the caret after the run's last character
};

}  // namespace platform::controls
