// Auto-completion of one combo box: gathers the suggestions for the field's text from the sources
// it was given, shows them in a SuggestionPopup and works the popup from the keys the box passes
// on. It is the box's companion, so it lives exactly as long as the box.
//
// The list opens or changes when the user edits the text, and closes when the text is empty or
// nothing matches, on Escape, when the field loses the focus, when the box's own list drops down,
// on Enter (which the dialog still takes), on a press outside it and when the window moves. Down
// and Up move the highlight through the rows and back to the typed text, putting each row's text in
// the field; Tab completes the text to the highlighted row, or else to what all rows begin with;
// a click on a row puts it there and closes the list.
#pragma once

#include <string>
#include <vector>

#include "autocomplete/directory_cache.h"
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
  Suggestions suggestions_for(const std::string& text);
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
  DirectoryCache directories_;
  SuggestionPopup popup_;
  std::string typed_;        // the text as the user last typed it, for Up past the first row
  int suggestion_rows_ = 0;  // the rows that are suggestions: all but a last "more..."
  bool more_ = false;        // the rows were cut short
};

}  // namespace platform::autocomplete
