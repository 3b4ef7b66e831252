/*
 * Runs a single-line text field: messages become operations on an EditText, and the result is
 * painted and reported to the parent. Typing, pasting and deleting pass through change_text, which
 * records the earlier state for undo and then calls text_changed; caret moves by key and mouse end
 * in selection_moved. Both bring the caret into view and repaint. Inside a combo box, some keys,
 * clicks and wheel turns are forwarded to the parent instead. Positions are byte offsets into
 * UTF-8, converted to and from pixels by a layout built afresh at each use.
 */
#include "controls/edit.h"

#include <strings.h>

#include <cstring>
#include <optional>
#include <utility>

#include "base/utf8.h"
#include "controls/control.h"
#include "controls/control_support.h"
#include "controls/edit_text.h"
#include "controls/edit_undo.h"
#include "display/key_translation.h"
#include "gdi/text.h"
#include "user/accessibility_events.h"
#include "user/composition_window.h"
#include "user/user_state.h"

namespace platform::controls {

namespace {

constexpr std::size_t kDefaultLimit = 30000;
constexpr std::size_t kLargestLimit = 0xFFFF;
// As the end in EM_SETSEL it stands for the end of the text; as the start it drops the selection
// at the caret.
constexpr WPARAM kWholeText = 0xFFFF;
constexpr int kTextMargin = 2;

using Motion = EditText::Motion;
using Change = EditUndo::Change;

// Goes by the parent's class name, ignoring case. The field asks once, at construction, so
// in_combo_ does not follow a later change of parent.
bool parent_is_combo_box(HWND hwnd) {
  HWND parent = GetParent(hwnd);
  char name[32] = {};
  return parent && GetClassName(parent, name, sizeof name) > 0 && strcasecmp(name, "combobox") == 0;
}

class EditField final : public Control {
 public:
  // The field keeps the only copy of its text: the window's own is handed over at creation.
  explicit EditField(HWND hwnd) : Control(hwnd), in_combo_(parent_is_combo_box(hwnd)) {
    text_.set_text(stored_text(hwnd));
    // Must follow the read above, since it empties the window's stored copy. Calling DefWindowProc
    // directly leaves text_ alone, where on_set_text would replace it.
    DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
  }

 private:
  // ---- The window's messages ----
  void on_enable(bool) override { repaint(hwnd()); }
  void on_size() override { keep_caret_visible(); }
  LRESULT on_get_text_length() override { return static_cast<LRESULT>(text_.text().size()); }
  void on_cancel_mode() override { end_drag(); }
  void on_cut() override { cut(); }
  void on_copy() override { copy(); }
  void on_paste() override { paste(); }
  void on_clear() override { clear(); }

  std::optional<LRESULT> on_control_message(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case EM_GETSEL:
        return on_get_selection();
      case EM_SETSEL:
        on_set_selection(lParam);
        return TRUE;
      case EM_REPLACESEL:
        on_replace_selection(reinterpret_cast<LPCSTR>(lParam));
        return 0;
      case EM_LIMITTEXT:
        // Zero asks for the largest limit, 65535 bytes. Text that is already longer stays; the
        // limit takes effect at the next typing or pasting.
        limit_ = wParam ? wParam : kLargestLimit;
        return 0;
      case EM_UNDO:
        return on_undo();
      case EM_CANUNDO:
        return undo_.can_undo() ? TRUE : FALSE;
      case EM_EMPTYUNDOBUFFER:
        undo_.clear();
        return 0;
      default:
        return std::nullopt;
    }
  }

  // ---- Geometry ----
  bool draws_own_border() const {
    if (!has_style(hwnd(), WS_BORDER))
      return false;
    RECT outer;
    GetWindowRect(hwnd(), &outer);
    Rect inner = client_rect(hwnd());
    // Equal outer and client sizes mean that no frame lies outside the client area, so the field
    // has to draw the border itself.
    return outer.right - outer.left == inner.width() && outer.bottom - outer.top == inner.height();
  }
  // The field inside the border, measured once per paint or hit without drawing.
  Rect field_rect() const {
    Rect r = client_rect(hwnd());
    if (!draws_own_border())
      return r;
    // In a client area of 100 by 20 the three_d look leaves a field from 2, 2 to 98, 18. text_area
    // then takes the margin off each side, so text runs from x 4 to 96.
    int inset = look_of(hwnd()) == Look::three_d ? 2 : 1;
    return {r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
  }
  Rect text_area() const {
    Rect f = field_rect();
    return {f.left + kTextMargin, f.top, f.right - kTextMargin, f.bottom};
  }
  const gdi::Font& font() const { return gdi::dialog_font(); }
  // The text as shown: the caret and the selection are drawn where their characters show.
  gdi::LineLayout layout() const { return font().lay_out(text_.text()); }
  bool auto_scrolls() const { return has_style(hwnd(), ES_AUTOHSCROLL); }
  bool editable() const { return !has_style(hwnd(), ES_READONLY); }
  // The field of a drop-down list (CBS_DROPDOWNLIST): its box takes its keys, letters and clicks.
  bool list_field() const { return in_combo_ && !editable(); }

  std::size_t position_at(int x) const {
    // Undoes the two shifts that paint_text applies, the left edge of the area and the scroll.
    // With the area at 4 and scroll_x_ at 30, x 10 asks the layout for 36.
    return layout().offset_at(x - text_area().left + scroll_x_);
  }

  // Scrolls by the least that shows the caret. In an area 92 wide, with a line of 150 and the
  // caret at 120, scroll_x_ goes from 0 to 29. If the line then shrinks to 100 with the caret at
  // its end, scroll_x_ falls back to 9, so no room is wasted on the right.
  void keep_caret_visible() {
    if (!auto_scrolls()) {
      scroll_x_ = 0;
      return;
    }
    // One column is held back for the caret, a line one pixel wide that may stand after the last
    // character.
    int width = text_area().width() - 1;
    const gdi::LineLayout line = layout();
    int caret_x = line.caret_x(text_.caret());
    if (caret_x < scroll_x_)
      scroll_x_ = caret_x;
    if (caret_x > scroll_x_ + width)
      scroll_x_ = caret_x - width;
    int most = line.width() - width;
    if (scroll_x_ > most)
      scroll_x_ = most;
    // Comes last because most is negative when the line is shorter than the field, and the step
    // above would then leave a negative scroll.
    if (scroll_x_ < 0)
      scroll_x_ = 0;
  }

  // ---- Painting ----
  void on_paint() override {
    PaintScope scope(hwnd());
    const auto& look = painter_for(hwnd());
    gdi::PartState state;
    state.focused = focused_;
    state.disabled = !IsWindowEnabled(hwnd());
    Rect r = client_rect(hwnd());
    Rect field = draws_own_border() ? look.field_border(scope.canvas(), r, state) : r;
    gdi::fill_rect(scope.canvas(), field, look.window_background());
    Rect area = text_area();
    gdi::Canvas clipped = scope.canvas();
    // The area is in client coordinates and the clip is in the canvas's own, hence the offset by
    // the origin. Intersecting keeps whatever clip the paint request already had.
    clipped.clip = clipped.clip.intersect(area.offset(clipped.origin_x, clipped.origin_y));
    paint_text(clipped, look, state, area);
  }

  void paint_text(const gdi::Canvas& c, const gdi::Painter& look, const gdi::PartState& state,
                  const Rect& area) {
    const std::string& text = text_.text();
    int x = area.left - scroll_x_;
    int y = area.top + (area.height() - font().height()) / 2;
    // Losing the focus hides the selection unless ES_NOHIDESEL is set, but text_ still holds it,
    // so it shows again when the focus returns.
    bool show_selection = text_.has_selection() && (focused_ || has_style(hwnd(), ES_NOHIDESEL));
    std::size_t from = show_selection ? text_.selection_start() : text.size();
    std::size_t to = show_selection ? text_.selection_end() : text.size();
    Pixel ink = look.text_color(state);
    const gdi::LineLayout line = layout();
    const int baseline = y + font().ascent();
    line.draw(c, x, baseline, ink);
    // Goes over the line already drawn in normal ink, so it has to come after line.draw.
    if (show_selection) {
      gdi::draw_selection(c, line, x, baseline, y, font().height(), from, to, look.highlight(),
                          look.highlight_text());
    }
    if (focused_ && !list_field()) {
      int caret = x + line.caret_x(text_.caret());
      gdi::vline(c, caret, y, y + font().height(), look.text_color(gdi::PartState{}));
      report_caret(caret, y);
    }
  }

  // An input method shows the text being composed at the caret.
  void report_caret(int x, int y) {
    const Rect client = client_rect_in_top_level(hwnd());
    const int left = client.left + x, top = client.top + y;
    report_input_caret(top_level_of(hwnd()), Rect{left, top, left + 1, top + font().height()});
  }

  // ---- Text messages ----
  LRESULT on_set_text(LPCSTR text) override {
    // Neither limit_ nor ES_READONLY applies to text set by a program, and null counts as empty.
    // Clearing the undo state means the replaced text cannot be brought back.
    text_.set_text(text ? text : "");
    undo_.clear();
    scroll_x_ = 0;
    text_changed();
    return TRUE;
  }

  LRESULT on_get_text(WPARAM size, LPSTR buffer) override {
    if (size == 0 || buffer == nullptr)
      return 0;
    // The size counts the terminator, so a buffer of 10 takes at most 9 bytes of text. The result
    // excludes the terminator.
    std::string_view copied = utf8::cut(text_.text(), size - 1u);
    std::memcpy(buffer, copied.data(), copied.size());
    buffer[copied.size()] = '\0';
    return static_cast<LRESULT>(copied.size());
  }

  LRESULT on_get_selection() const {
    // Each offset has 16 bits in the result, so larger ones are held at 65535; without this, 70000
    // would come back as 4464.
    auto clamp = [](std::size_t p) { return static_cast<WORD>(p < 0xFFFF ? p : 0xFFFF); };
    return MAKELONG(clamp(text_.selection_start()), clamp(text_.selection_end()));
  }

  // The low word becomes the anchor and the high word the caret. Thus 0 and 0xFFFF select
  // everything with the caret at the end, while a start of 0xFFFF leaves no selection whatever the
  // end is.
  void on_set_selection(LPARAM lParam) {
    WORD start = LOWORD(lParam);
    WORD end = HIWORD(lParam);
    std::size_t last = end == kWholeText ? text_.text().size() : end;
    if (start == kWholeText) {
      text_.select(text_.caret(), text_.caret());
    } else {
      text_.select(start, last);
    }
    keep_caret_visible();
    repaint(hwnd());
    accessibility_events().caret_moved(hwnd());
  }

  void on_replace_selection(LPCSTR text) {
    // Uses kLargestLimit instead of limit_, because EM_LIMITTEXT binds typing and pasting only.
    // ES_READONLY is not checked either, so a program can change a field that the user cannot.
    change_text(Change::other, [text](EditText& t) {
      return t.replace_selection(text ? text : "", kLargestLimit).changed;
    });
  }

  // ---- Keyboard ----
  // In a combo box with its list open, Enter and Esc (and Tab for what the box carries) work the
  // list instead of the dialog.
  UINT on_get_dialog_code(const MSG* message) override {
    UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // A null message is a question about no particular key, so the box is asked then too, with key
    // 0.
    bool list_key = message == nullptr || message->wParam == VK_RETURN ||
                    message->wParam == VK_ESCAPE || message->wParam == VK_TAB;
    if (in_combo_ && list_key && box_wants_key(message)) {
      code |= DLGC_WANTALLKEYS;
    }
    return code;
  }

  // The combo box answers for its field: its open list, or what it carries, may want the key.
  bool box_wants_key(const MSG* message) const {
    WPARAM key = message ? message->wParam : 0;
    LRESULT code =
        SendMessage(GetParent(hwnd()), WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(message));
    return (code & DLGC_WANTALLKEYS) != 0;
  }

  static bool works_the_list(WPARAM key) {
    return key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT || key == VK_F4 ||
           key == VK_RETURN || key == VK_ESCAPE || key == VK_TAB;
  }

  void on_key_down(UINT key, LPARAM flags) override {
    bool home_or_end = key == VK_HOME || key == VK_END;
    // Decided before Shift and Ctrl are read, so these keys reach the box whatever modifiers are
    // held. Home and End go there only from a list field; in an editable one they move the caret.
    if (in_combo_ && (works_the_list(key) || (list_field() && home_or_end))) {
      SendMessage(GetParent(hwnd()), WM_KEYDOWN, key, flags);
      return;
    }
    bool shift = key_down(VK_SHIFT);
    bool ctrl = key_down(VK_CONTROL);
    switch (key) {
      case VK_LEFT:
        move_caret(ctrl ? Motion::word_left : Motion::left, shift);
        break;
      case VK_RIGHT:
        move_caret(ctrl ? Motion::word_right : Motion::right, shift);
        break;
      case VK_HOME:
        move_caret(Motion::home, shift);
        break;
      case VK_END:
        move_caret(Motion::end, shift);
        break;
      case VK_DELETE:
        // Shift is tested first, so Shift+Ctrl+Delete cuts instead of deleting a word.
        shift ? cut() : ctrl ? delete_word_forward() : delete_forward();
        break;
      case VK_BACK:
        // Plain Backspace does nothing here because its WM_CHAR erases in on_char; acting on both
        // messages would remove two characters.
        if (ctrl)
          delete_word_backward();
        break;
      case VK_INSERT:
        on_insert_key(shift, ctrl);
        break;
      default:
        if (ctrl)
          on_control_letter(key);
        break;
    }
  }

  LRESULT on_system_key_down(UINT key, LPARAM flags) override {
    if (in_combo_ && (key == VK_DOWN || key == VK_UP)) {
      SendMessage(GetParent(hwnd()), WM_SYSKEYDOWN, key, flags);
      return 0;
    }
    // Alt+Backspace undoes, and returning here keeps the key from the base class.
    if (key == VK_BACK) {
      on_undo();
      return 0;
    }
    return Control::on_system_key_down(key, flags);
  }

  // With both modifiers held the copy comes first, so the paste then inserts the text just copied,
  // if there was a selection.
  void on_insert_key(bool shift, bool ctrl) {
    if (ctrl)
      copy();
    if (shift)
      paste();
  }

  void on_control_letter(WPARAM key) {
    switch (key) {
      case 'X':
        cut();
        break;
      case 'C':
        copy();
        break;
      case 'V':
        paste();
        break;
      case 'A':
        text_.select_all();
        selection_moved();
        break;
      case 'Z':
        on_undo();
        break;
      default:
        break;
    }
  }

  // Characters beyond the 16-bit range arrive as two WM_CHARs, a surrogate pair.
  void on_char(WPARAM code) override {
    if (list_field()) {
      SendMessage(GetParent(hwnd()), WM_CHAR, code, 0);
      return;
    }
    if (!editable())
      return;
    if (code == VK_BACK) {
      // A first surrogate still waiting is dropped, so it cannot pair with a character typed after
      // the erasure.
      high_surrogate_ = 0;
      change_text(Change::other, [](EditText& t) { return t.erase_backward(); });
      return;
    }
    if (!is_typed_character(code))
      return;
    if (code >= 0xD800 && code <= 0xDBFF) {
      high_surrogate_ = code;
      return;
    }
    char32_t code_point = code;
    if (code >= 0xDC00 && code <= 0xDFFF) {
      // A second half with no first half before it has no character to form and is ignored.
      if (high_surrogate_ == 0)
        return;
      // Each half carries ten bits. For 0xD83D and 0xDE00 the parts are 0x3D shifted to 0xF400,
      // and 0x200, which with 0x10000 make 0x1F600.
      code_point = 0x10000 + ((high_surrogate_ - 0xD800) << 10) + (code - 0xDC00);
    }
    high_surrogate_ = 0;
    insert_typed(utf8::encode(code_point), Change::typing);
  }

  void move_caret(Motion motion, bool extend) {
    text_.move(motion, extend);
    selection_moved();
  }

  void delete_forward() {
    if (editable())
      change_text(Change::other, [](EditText& t) { return t.erase_forward(); });
  }

  void delete_word_forward() {
    if (editable())
      change_text(Change::other, [](EditText& t) { return t.erase_word_forward(); });
  }

  void delete_word_backward() {
    if (editable())
      change_text(Change::other, [](EditText& t) { return t.erase_word_backward(); });
  }

  // ---- Mouse ----
  void on_button_down(POINT point) override {
    if (list_field()) {
      pass_click_to_box();
      return;
    }
    if (GetFocus() != hwnd())
      SetFocus(hwnd());
    std::size_t p = position_at(point.x);
    // With Shift the anchor stays and the selection stretches to the click; otherwise both ends
    // land there and any selection is gone.
    text_.select(key_down(VK_SHIFT) ? text_.anchor() : p, p);
    // Has to be set before selection_moved, which would otherwise offer the primary selection
    // while the drag is still going on.
    dragging_ = true;
    SetCapture(hwnd());
    selection_moved();
  }

  void on_double_click(POINT point) override {
    if (list_field()) {
      pass_click_to_box();
      return;
    }
    std::size_t p = position_at(point.x);
    // At or past the end there is no character under the mouse, so the double click takes the
    // whole text instead of a word.
    if (p >= text_.text().size()) {
      text_.select_all();
    } else {
      auto [from, to] = text_.word_at(p);
      text_.select(from, to);
    }
    selection_moved();
  }

  void pass_click_to_box() {
    if (GetFocus() != hwnd())
      SetFocus(hwnd());
    // The position of the click is not carried over; the box receives 0, 0 and no key flags.
    SendMessage(GetParent(hwnd()), WM_LBUTTONDOWN, 0, 0);
  }

  void on_mouse_move(POINT point) override {
    if (!dragging_)
      return;
    text_.select(text_.anchor(), position_at(point.x));
    selection_moved();
  }

  void on_button_up(POINT) override { end_drag(); }

  // Reached from button up, WM_CANCELMODE and the loss of focus. The first test makes a second
  // call do nothing, and dragging_ is cleared before the capture is released, so messages caused
  // by the release find the drag over.
  void end_drag() {
    if (!dragging_)
      return;
    dragging_ = false;
    if (GetCapture() == hwnd())
      ReleaseCapture();
    offer_primary();
  }

  // A middle click pastes the primary selection (the text last selected anywhere) at the click.
  void on_middle_button_down(POINT point) override {
    if (!editable())
      return;
    if (GetFocus() != hwnd())
      SetFocus(hwnd());
    std::size_t p = position_at(point.x);
    // Collapses the selection first, since insert_typed would otherwise replace the selected text
    // instead of inserting at the click.
    text_.select(p, p);
    insert_typed(UserState::current().display().primary_text(), Change::other);
    selection_moved();
  }

  // In a combo box the wheel steps through the box's items.
  void on_wheel(int delta, LPARAM where) override {
    if (in_combo_)
      SendMessage(GetParent(hwnd()), WM_MOUSEWHEEL, static_cast<WPARAM>(delta), where);
  }

  // ---- Focus ----
  void on_set_focus() override {
    focused_ = true;
    repaint(hwnd());
    notify_parent(hwnd(), EN_SETFOCUS);
  }

  void on_kill_focus() override {
    focused_ = false;
    report_input_caret(top_level_of(hwnd()), Rect{});
    end_drag();
    repaint(hwnd());
    notify_parent(hwnd(), EN_KILLFOCUS);
  }

  // ---- Clipboard ----
  void copy() {
    if (!text_.has_selection())
      return;
    UserState::current().display().set_clipboard_text(std::string(text_.selected()));
  }

  void cut() {
    if (!text_.has_selection() || !editable())
      return;
    copy();
    // Must come after the copy, because it removes the selected text.
    clear();
  }

  void clear() {
    // The test for a selection matters: without one, erase_backward would take the character
    // before the caret.
    if (editable() && text_.has_selection())
      change_text(Change::other, [](EditText& t) { return t.erase_backward(); });
  }

  // As much of the clipboard's first line as the limit (and the width) takes.
  void paste() {
    if (editable())
      insert_typed(UserState::current().display().clipboard_text(), Change::other);
  }

  // Typing and pasting: bound by the limit and, without automatic scrolling, by the width; a
  // text that does not fit whole goes in as far as it fits, and the parent hears EN_MAXTEXT.
  void insert_typed(std::string_view text, Change kind) {
    const std::string_view line = first_line(text);
    if (text.empty())
      return;
    const std::string_view fitting = part_within_width(line);
    // Two bounds can shorten the text: the width here, then the limit inside replace_selection.
    // Comparing with the first line means that dropping further lines does not count as
    // truncation.
    bool truncated = fitting.size() < line.size();
    change_text(kind, [&](EditText& t) {
      const auto replaced = t.replace_selection(fitting, limit_);
      truncated = truncated || replaced.truncated;
      return replaced.changed;
    });
    // Sent after change_text, so the parent hears EN_MAXTEXT after EN_UPDATE and EN_CHANGE, or by
    // itself when nothing fitted.
    if (truncated)
      notify_parent(hwnd(), EN_MAXTEXT);
  }

  // The longest start of `line` (whole characters) that keeps the text within the field's width
  // when it replaces the selection; all of it in a field that scrolls.
  std::string_view part_within_width(std::string_view line) const {
    const auto fits = [&](std::size_t bytes) {
      // Each try edits a copy and measures the whole resulting line, so the room freed by the
      // replaced selection counts and text_ stays untouched.
      EditText trial = text_;
      trial.replace_selection(line.substr(0, bytes), limit_);
      return font().lay_out(trial.text()).width() <= text_area().width() - 1;
    };
    return auto_scrolls() ? line : line.substr(0, longest_fitting_start(line, fits));
  }

  // ---- Undo ----
  LRESULT on_undo() override {
    if (!editable())
      return FALSE;
    std::optional<EditText> restored = undo_.undo(text_);
    if (!restored)
      return FALSE;
    // Assigned directly, not through change_text, which would record the undo itself as a new
    // change and overwrite the state kept for redoing.
    text_ = std::move(*restored);
    text_changed();
    return TRUE;
  }

  // Every change of the text goes through here: kept for undo, then shown and reported.
  template <class Edit>
  void change_text(Change kind, Edit&& edit) {
    // Copied before the edit runs, as the edit works on text_ in place. An edit that reports no
    // change leaves the earlier undo state as it was and sends no notifications.
    EditText before = text_;
    if (!edit(text_))
      return;
    undo_.record(before, text_, kind);
    text_changed();
  }

  // ---- After a change ----
  void selection_moved() {
    keep_caret_visible();
    repaint(hwnd());
    accessibility_events().caret_moved(hwnd());
    // During a drag this waits for end_drag, so the primary selection is set once at the end and
    // not at each mouse move.
    if (!dragging_)
      offer_primary();
  }

  // Selected text is the desktop's primary selection, as Linux users expect.
  void offer_primary() {
    if (text_.has_selection())
      UserState::current().display().set_primary_text(std::string(text_.selected()));
  }

  // The text lives here, not in the window: the screen reader hears of the change from the field.
  void text_changed() {
    accessibility_events().text_changed(hwnd());
    keep_caret_visible();
    repaint(hwnd());
    // Both notifications follow the update of text_ and the scroll, so a parent that reads the
    // text while handling them gets the new one.
    notify_parent(hwnd(), EN_UPDATE);
    notify_parent(hwnd(), EN_CHANGE);
  }

  bool in_combo_;
  EditText text_;
  EditUndo undo_;
  std::size_t limit_ = kDefaultLimit;
  // Pixels of the line hidden beyond the left edge of the text area.
  int scroll_x_ = 0;
  bool focused_ = false;
  bool dragging_ = false;
  // The first half of a surrogate pair waiting for its second, or 0 when none is pending.
  char32_t high_surrogate_ = 0;
};

}  // namespace

const WindowProcedure edit_procedure = control_procedure<make_control<EditField>>;

}  // namespace platform::controls
