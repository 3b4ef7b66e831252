/*
 * Edits one line of UTF-8 text through an anchor and a caret, whose order shows which way the
 * selection was made. The text changes in set_text, replace_selection and erase_range, and each of
 * them leaves both offsets together at a place that exists in the new text. Word edges are found
 * by helpers that change nothing, which move and the erasing methods share, so a word motion and
 * the matching deletion reach the same place. The erasing methods return false when there was
 * nothing to erase.
 */
#include "controls/edit_text.h"

#include "base/utf8.h"

namespace platform::controls {

namespace {

bool is_blank(char byte) {
  return byte == ' ' || byte == '\t';
}

}  // namespace

std::string_view first_line(std::string_view text) {
  return text.substr(0, text.find_first_of("\r\n"));
}

std::size_t longest_fitting_start(std::string_view line,
                                  const std::function<bool(std::size_t)>& fits) {
  if (fits(line.size()))
    return line.size();
  std::size_t low = 0;             // fits
  std::size_t high = line.size();  // does not
  for (;;) {
    // The midpoint can fall inside a character and snap back to low, which would loop forever, so
    // the search then tries the next boundary. With one three-byte character that does not fit, 1
    // snaps to 0, the next boundary is 3, which is high, and the answer is 0.
    std::size_t middle = utf8::boundary_at_or_before(line, low + (high - low) / 2);
    if (middle <= low)
      middle = utf8::next_boundary(line, low);
    if (middle >= high)
      return low;
    (fits(middle) ? low : high) = middle;
  }
}

// The view points into text_, so it must be used before the text changes.
std::string_view EditText::selected() const {
  return std::string_view(text_).substr(selection_start(), selection_end() - selection_start());
}

void EditText::set_text(std::string_view text) {
  text_ = first_line(text);
  anchor_ = caret_ = 0;
}

std::size_t EditText::boundary_at_or_before(std::size_t position) const {
  if (position >= text_.size())
    return text_.size();
  return utf8::boundary_at_or_before(text_, position);
}

void EditText::select(std::size_t anchor, std::size_t caret) {
  anchor_ = boundary_at_or_before(anchor);
  caret_ = boundary_at_or_before(caret);
}

std::size_t EditText::previous_boundary(std::size_t position) const {
  return utf8::previous_boundary(text_, position);
}

std::size_t EditText::next_boundary(std::size_t position) const {
  return utf8::next_boundary(text_, position);
}

// Skips blanks, then the word before them: in "ab cd" with two blanks after it, 7 goes to 5 and
// then to 3. Stepping by bytes is enough because a space or tab byte never occurs inside a longer
// UTF-8 character.
std::size_t EditText::word_left_of(std::size_t position) const {
  std::size_t p = position;
  while (p > 0 && is_blank(text_[p - 1]))
    --p;
  while (p > 0 && !is_blank(text_[p - 1]))
    --p;
  return p;
}

std::size_t EditText::word_right_of(std::size_t position) const {
  std::size_t p = position;
  while (p < text_.size() && !is_blank(text_[p]))
    ++p;
  while (p < text_.size() && is_blank(text_[p]))
    ++p;
  return p;
}

void EditText::move(Motion motion, bool extend) {
  std::size_t target = caret_;
  // Without extending, Left and Right only drop a selection: from 2 to 5, Left gives 2 and Right
  // gives 5. The other motions start from the caret or go to an end of the text.
  bool collapse_to_edge = has_selection() && !extend;
  switch (motion) {
    case Motion::left:
      target = collapse_to_edge ? selection_start() : previous_boundary(caret_);
      break;
    case Motion::right:
      target = collapse_to_edge ? selection_end() : next_boundary(caret_);
      break;
    case Motion::word_left:
      target = word_left_of(caret_);
      break;
    case Motion::word_right:
      target = word_right_of(caret_);
      break;
    case Motion::home:
      target = 0;
      break;
    case Motion::end:
      target = text_.size();
      break;
  }
  caret_ = target;
  if (!extend)
    anchor_ = caret_;
}

EditText::Replaced EditText::replace_selection(std::string_view insert, std::size_t limit) {
  std::string_view line = first_line(insert);
  std::size_t kept = text_.size() - (selection_end() - selection_start());
  // The test keeps the unsigned subtraction from wrapping, as set_text applies no limit and the
  // text may already be longer. With 10 bytes, 4 of them selected, and a limit of 8, 6 are kept
  // and 2 may come in.
  std::size_t room = kept < limit ? limit - kept : 0;
  std::string_view fitting = utf8::cut(line, room);
  Replaced result;
  result.truncated = fitting.size() < line.size();
  // A selection is removed even when nothing of the insert fits, and that counts as a change.
  result.changed = has_selection() || !fitting.empty();
  std::size_t start = selection_start();
  text_.replace(start, selection_end() - start, fitting);
  anchor_ = caret_ = start + fitting.size();
  return result;
}

void EditText::erase_range(std::size_t from, std::size_t to) {
  text_.erase(from, to - from);
  anchor_ = caret_ = from;
}

bool EditText::erase_backward() {
  if (has_selection()) {
    erase_range(selection_start(), selection_end());
    return true;
  }
  if (caret_ == 0)
    return false;
  erase_range(previous_boundary(caret_), caret_);
  return true;
}

bool EditText::erase_forward() {
  if (has_selection()) {
    erase_range(selection_start(), selection_end());
    return true;
  }
  if (caret_ >= text_.size())
    return false;
  erase_range(caret_, next_boundary(caret_));
  return true;
}

bool EditText::erase_word_backward() {
  if (has_selection() || caret_ == 0)
    return erase_backward();
  erase_range(word_left_of(caret_), caret_);
  return true;
}

bool EditText::erase_word_forward() {
  if (has_selection() || caret_ >= text_.size())
    return erase_forward();
  erase_range(caret_, word_right_of(caret_));
  return true;
}

std::pair<std::size_t, std::size_t> EditText::word_at(std::size_t position) const {
  std::size_t p = boundary_at_or_before(position);
  if (text_.empty())
    return {0, 0};
  // At the end of the text there is no character to look at, so the last one decides. In "ab cd",
  // position 5 steps back to 4 and gives 3 to 5.
  if (p == text_.size())
    p = previous_boundary(p);
  bool blank = is_blank(text_[p]);
  std::size_t from = p;
  std::size_t to = p;
  while (from > 0 && is_blank(text_[from - 1]) == blank)
    --from;
  while (to < text_.size() && is_blank(text_[to]) == blank)
    ++to;
  return {from, to};
}

}  // namespace platform::controls
