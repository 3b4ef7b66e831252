// The list of suggestions under a box: a combo box's kind of drop-down list ("combolbox"), so it
// looks, scrolls and follows the mouse as a drop-down does in either look. It is as wide as its
// longest row needs, at least the box's width and at most the screen's (moved left where the
// screen ends); a row longer than that shows its end after a leading ellipsis. Its rows are as tall
// as the tallest text they hold. It shows at most eight rows (scrolling beyond), opens below the
// box or above it where the screen ends, and holds the mouse while open so that a press outside
// closes it. The keyboard focus stays in the box.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/list_box.h"
#include "platform/types.h"

namespace platform::autocomplete {

class SuggestionPopup {
 public:
  // `report` hears of a click on a row (picked) and of a press outside or the mouse taken away
  // (cancelled); the popup stays open until told otherwise.
  SuggestionPopup(HWND box, controls::DropDownReport report);
  ~SuggestionPopup();
  SuggestionPopup(const SuggestionPopup&) = delete;
  SuggestionPopup& operator=(const SuggestionPopup&) = delete;

  // Makes the popup's window, hidden and at the size of eight rows, so that its first opening
  // costs what the later ones do.
  void prepare();
  // Shows `rows` with none highlighted, opening the popup when it is closed.
  void show(const std::vector<std::string>& rows);
  void close();
  bool is_open() const { return open_; }

  int highlighted() const;  // -1: none
  void highlight(int row);  // -1 for none; the row scrolls into view
  const std::string& row(int index) const;

 private:
  void create_window();
  void fit_rows(const std::vector<std::string>& rows);
  void place(int rows);

  HWND box_;
  HWND window_;
  controls::DropDownReport report_;
  std::shared_ptr<controls::ListModel> rows_;
  bool open_ = false;
  int widest_ = 0;  // the widest row's text, in pixels
};

}  // namespace platform::autocomplete
