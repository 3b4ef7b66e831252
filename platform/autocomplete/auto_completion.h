// Auto-completion of one combo box: gathers the suggestions for the field's text from the sources
// it was given, shows them in a SuggestionPopup and works the popup from the keys the box passes
// on. It is the box's companion, so it lives exactly as long as the box.
//
// The list opens or changes when the user edits the text: at once with the recent commands (and
// the rows of the last path answer that still fit the text), and again when the PathLookup's
// thread has the path rows, so no key waits for a directory read. It closes when the text is empty
// or nothing matches, on Escape, when the field loses the focus, when the box's own list drops
// down, on Enter (which the dialog still takes), on a press outside it and when the window moves.
// Down and Up move the highlight through the rows and back to the typed text, putting each row's
// text in the field; Tab completes the text to the highlighted row, or else to what all rows
// begin with; a click on a row puts it there and closes the list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "autocomplete/path_lookup.h"
#include "autocomplete/path_source.h"
#include "autocomplete/suggestion_popup.h"
#include "controls/combo_box.h"

namespace platform::autocomplete {

inline constexpr const char* kMoreRow = "more...";

class AutoCompletion final : public controls::ComboBoxCompanion {
 public:
  AutoCompletion(HWND box, DWORD sources);

  void on_text_edited() override;
  bool on_key(WPARAM key) override;
  bool wants_dialog_key(const MSG* message) override;
  void on_focus_lost() override { close(); }
  void on_list_opening() override { close(); }

 private:
  void prepare();
  void ask_for(const std::string& text);
  void on_path_answer(const std::string& text, Suggestions found);
  std::vector<std::string> path_rows_that_fit() const;
  void show_rows();
  void offer(const std::string& text);
  void complete();
  std::string common_start() const;
  void close();
  void step(int rows);
  void step_page(int rows);
  void move_highlight_to(int row);
  void on_popup_report(controls::DropDownEvent event, int row);
  bool field_has_focus() const;
  std::string field_text() const;
  void put_in_field(const std::string& text);

  HWND box_;
  DWORD sources_;
  SuggestionPopup popup_;
  std::string typed_;        // the text as the user last typed it, for Up past the first row
  int suggestion_rows_ = 0;  // the rows that are suggestions: all but a last "more..."
  bool cut_short_ = false;   // the rows shown end in "more..."
  std::vector<std::string> recent_rows_;   // for typed_
  std::vector<std::string> answer_rows_;   // the path rows of the last answer
  std::string answered_;                   // the text the path rows answered
  bool more_ = false;                      // that answer's directory had more entries
  PathLookup paths_;                       // its answers come to the members above
  std::shared_ptr<AutoCompletion*> self_;  // what work for later finds this by, while it lives
};

}  // namespace platform::autocomplete
