#include "autocomplete/auto_completion.h"

#include <algorithm>
#include <unordered_set>

#include "autocomplete/recent_list_source.h"
#include "platform/autocomplete.h"
#include "platform/user.h"
#include "user/idle_work.h"

namespace platform::autocomplete {

namespace {

constexpr int kPageRows = 8;

char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Path rows are unique among themselves (one per name), so only the few recent rows are remembered
// to keep a path row from showing twice.
void append_path_rows(std::vector<std::string>& rows, std::vector<std::string> path_rows) {
  const std::unordered_set<std::string> recent(rows.begin(), rows.end());
  rows.reserve(rows.size() + path_rows.size());
  for (std::string& row : path_rows) {
    if (!recent.contains(row))
      rows.push_back(std::move(row));
  }
}

// The recent list may hold a command twice; it is offered once.
std::vector<std::string> without_repeats(std::vector<std::string> rows) {
  std::vector<std::string> kept;
  std::unordered_set<std::string> seen;
  for (std::string& row : rows) {
    if (seen.insert(row).second)
      kept.push_back(std::move(row));
  }
  return kept;
}

// The length of the start that `a` and `b` share, ASCII case aside, on a character boundary.
std::size_t shared_start(const std::string& a, const std::string& b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && ascii_lower(a[n]) == ascii_lower(b[n]))
    ++n;
  while (n > 0 && n < a.size() && (static_cast<unsigned char>(a[n]) & 0xC0) == 0x80)
    --n;
  return n;
}

}  // namespace

AutoCompletion::AutoCompletion(HWND box, DWORD sources)
    : box_(box),
      sources_(sources),
      popup_(box, [this](controls::DropDownEvent event, int row) { on_popup_report(event, row); }),
      paths_([this](const std::string& text, Suggestions found) {
        on_path_answer(text, std::move(found));
      }),
      self_(std::make_shared<AutoCompletion*>(this)) {
  // What the first key needs is made once the first frame is out, before that key comes.
  run_when_idle([self = std::weak_ptr<AutoCompletion*>(self_)] {
    if (auto alive = self.lock())
      (*alive)->prepare();
  });
}

void AutoCompletion::prepare() {
  popup_.prepare();
  if (sources_ & ACO_FILESYSTEM)
    paths_.prepare();
}

// ---- Gathering ----
// The recent rows now; the path rows when the lookup answers.
void AutoCompletion::ask_for(const std::string& text) {
  recent_rows_.clear();
  if (sources_ & ACO_RECENTLIST)
    recent_rows_ = without_repeats(recent_suggestions(box_, text));
  if (sources_ & ACO_FILESYSTEM)
    paths_.ask(text);
}

// Typing on in a word narrows what the last answer offered: its rows that begin with the text
// stand until the answer for the text comes. A text that does not go on from the answered one has
// none meanwhile.
std::vector<std::string> AutoCompletion::path_rows_that_fit() const {
  std::vector<std::string> rows;
  if (answered_.empty() || !typed_.starts_with(answered_))
    return rows;
  for (const std::string& row : answer_rows_) {
    if (row.starts_with(typed_))
      rows.push_back(row);
  }
  return rows;
}

// An answer that comes while the user steps through the rows would move them under the highlight:
// it is left out, and the rows stay as they are.
void AutoCompletion::on_path_answer(const std::string& text, Suggestions found) {
  if (text != typed_ || !field_has_focus() || (popup_.is_open() && popup_.highlighted() >= 0))
    return;
  answer_rows_ = std::move(found.rows);
  more_ = found.more;
  answered_ = text;
  show_rows();
}

void AutoCompletion::show_rows() {
  std::vector<std::string> rows = recent_rows_;
  append_path_rows(rows, path_rows_that_fit());
  suggestion_rows_ = static_cast<int>(rows.size());
  if (rows.empty()) {
    popup_.close();  // an answer may still bring rows
    return;
  }
  cut_short_ = more_ && typed_.starts_with(answered_);
  if (cut_short_)
    rows.emplace_back(kMoreRow);
  popup_.show(rows);
}

// While the box's own list is down, typing works that list as it always did.
void AutoCompletion::on_text_edited() {
  if (!field_has_focus() || SendMessage(box_, CB_GETDROPPEDSTATE, 0, 0))
    return;
  offer(field_text());
}

void AutoCompletion::offer(const std::string& text) {
  typed_ = text;
  if (typed_.empty()) {
    paths_.cancel(/*emptied=*/true);
    answered_.clear();
    close();
    return;
  }
  ask_for(typed_);
  show_rows();
}

// Tab takes the highlighted row, or else what every row begins with, as a shell completes; the
// list then follows the text as if it had been typed (a completed directory's entries come with
// the lookup's answer), and closes once the text is the one row left and names no directory.
void AutoCompletion::complete() {
  const int row = popup_.highlighted();
  const bool picked = row >= 0 && row < suggestion_rows_;
  const std::string text = picked ? popup_.row(row) : common_start();
  if (!picked && text.size() <= typed_.size())
    return;  // the rows share nothing more
  put_in_field(text);
  offer(text);
  if (popup_.is_open() && suggestion_rows_ == 1 && !cut_short_ && popup_.row(0) == text &&
      !text.ends_with('/'))
    close();
}

// What all the rows begin with (ASCII case aside, spelt as the first row has it); only the typed
// text while rows may still come or are left out (an answer awaited, a list cut short), since those
// may share less.
std::string AutoCompletion::common_start() const {
  if (cut_short_ || paths_.awaiting() || suggestion_rows_ == 0)
    return typed_;
  std::string common = popup_.row(0);
  for (int i = 1; i < suggestion_rows_; ++i)
    common.resize(shared_start(common, popup_.row(i)));
  return common;
}

void AutoCompletion::close() {
  paths_.cancel();
  popup_.close();
}

// ---- Keys ----
bool AutoCompletion::on_key(WPARAM key) {
  if (!popup_.is_open())
    return false;
  switch (key) {
    case VK_DOWN:
      step(1);
      return true;
    case VK_UP:
      step(-1);
      return true;
    case VK_NEXT:
      step_page(kPageRows);
      return true;
    case VK_PRIOR:
      step_page(-kPageRows);
      return true;
    case VK_ESCAPE:
      close();
      return true;
    case VK_TAB:
      complete();
      return true;
    default:
      return false;
  }
}

// Escape and Tab must reach the field while the list is open; Enter stays the dialog's, and the
// list closes as the dialog acts on it.
bool AutoCompletion::wants_dialog_key(const MSG* message) {
  if (!popup_.is_open() || message == nullptr || message->message != WM_KEYDOWN)
    return false;
  if (message->wParam == VK_RETURN)
    close();
  return message->wParam == VK_ESCAPE || message->wParam == VK_TAB;
}

// Down and Up go round the rows and the typed text, which sits after the last row and before the
// first.
void AutoCompletion::step(int rows) {
  const int positions = suggestion_rows_ + 1;  // the last one is the typed text
  int current = popup_.highlighted();
  int position = current >= 0 && current < suggestion_rows_ ? current : suggestion_rows_;
  move_highlight_to(((position + rows) % positions + positions) % positions);
}

// The page keys go a page at a time and stop at the first and the last row.
void AutoCompletion::step_page(int rows) {
  int current = popup_.highlighted();
  if (current < 0 || current >= suggestion_rows_)
    current = rows > 0 ? -1 : suggestion_rows_;
  move_highlight_to(std::clamp(current + rows, 0, suggestion_rows_ - 1));
}

void AutoCompletion::move_highlight_to(int row) {
  if (row >= suggestion_rows_) {
    popup_.highlight(-1);
    put_in_field(typed_);
    return;
  }
  popup_.highlight(row);
  put_in_field(popup_.row(row));
}

// ---- Mouse ----
void AutoCompletion::on_popup_report(controls::DropDownEvent event, int row) {
  if (event == controls::DropDownEvent::cancelled) {
    close();
    return;
  }
  if (row < 0 || row >= suggestion_rows_)
    return;  // "more..." is no suggestion
  put_in_field(popup_.row(row));
  close();
}

// ---- The field ----
bool AutoCompletion::field_has_focus() const {
  HWND focus = GetFocus();
  return focus && GetParent(focus) == box_;
}

std::string AutoCompletion::field_text() const {
  LRESULT length = SendMessage(box_, WM_GETTEXTLENGTH, 0, 0);
  std::string text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
  LRESULT copied = SendMessage(box_, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                               reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(std::max<LRESULT>(copied, 0)));
  return text;
}

// The caret goes after the text, so that typing goes on from there.
void AutoCompletion::put_in_field(const std::string& text) {
  SendMessage(box_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  auto end = static_cast<WORD>(std::min<std::size_t>(text.size(), 0xFFFF));
  SendMessage(box_, CB_SETEDITSEL, 0, MAKELPARAM(end, end));
}

}  // namespace platform::autocomplete
