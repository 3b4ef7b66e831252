// The text of a single-line edit field with its caret and selection, apart from any window.
//
// Positions are byte offsets into the UTF-8 text and always lie on character boundaries. The
// selection runs between the anchor (where it started) and the caret (where it ends and where
// typing goes). The text never holds CR or LF: whatever comes in keeps only its first line.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace platform::controls {

// The text up to its first CR or LF.
std::string_view first_line(std::string_view text);

// The longest start of `line`, in whole characters, for which `fits(bytes)` holds; `fits` must
// hold for 0 and, once false, stay false for longer starts. Asks O(log n) times.
std::size_t longest_fitting_start(std::string_view line,
                                  const std::function<bool(std::size_t)>& fits);

class EditText {
 public:
  enum class Motion { left, right, word_left, word_right, home, end };

  const std::string& text() const { return text_; }
  std::size_t caret() const { return caret_; }
  std::size_t anchor() const { return anchor_; }
  std::size_t selection_start() const { return anchor_ < caret_ ? anchor_ : caret_; }
  std::size_t selection_end() const { return anchor_ < caret_ ? caret_ : anchor_; }
  bool has_selection() const { return anchor_ != caret_; }
  std::string_view selected() const;

  // Replaces the whole text (first line only); the caret goes to its start.
  void set_text(std::string_view text);
  // Positions past the end mean the end; a position inside a character moves to its start.
  void select(std::size_t anchor, std::size_t caret);
  void select_all() { select(0, text_.size()); }
  void move(Motion motion, bool extend);

  struct Replaced {
    bool changed = false;
    bool truncated = false;  // the limit cut the inserted text
  };
  // Replaces the selection with the first line of `insert`, cut so the whole text keeps within
  // `limit` bytes; the caret ends after the inserted text.
  Replaced replace_selection(std::string_view insert, std::size_t limit);
  // Backspace and Delete: the selection, else the character before or after the caret.
  bool erase_backward();
  bool erase_forward();
  // Ctrl+Backspace and Ctrl+Delete: the selection, else up to where Ctrl+Left or Ctrl+Right goes.
  bool erase_word_backward();
  bool erase_word_forward();

  // The word (a run of non-blank characters, or a run of blanks) around `position`.
  std::pair<std::size_t, std::size_t> word_at(std::size_t position) const;
  std::size_t previous_boundary(std::size_t position) const;
  std::size_t next_boundary(std::size_t position) const;
  std::size_t boundary_at_or_before(std::size_t position) const;

 private:
  std::size_t word_left_of(std::size_t position) const;
  std::size_t word_right_of(std::size_t position) const;
  void erase_range(std::size_t from, std::size_t to);

  std::string text_;
  std::size_t anchor_ = 0;
  std::size_t caret_ = 0;
};

}  // namespace platform::controls
