/*
 * Runs a drop-down combo box made of three windows: the box, which paints the frame and the
 * button, an edit field as its child, and a popup list. The items live in a ListModel shared with
 * the popup, and list work goes through to_list whether the popup exists or not. The field reports
 * back through on_command, the popup through the callback set in create_list. Two pieces of state
 * tie the paths together: open_ makes opening and closing happen once, and selection_at_open_
 * decides whether the parent is owed CBN_SELCHANGE and what Esc restores.
 */
#include "controls/combo_box.h"

#include <algorithm>
#include <string>
#include <vector>

#include "controls/control.h"
#include "controls/control_support.h"
#include "controls/edit.h"
#include "controls/list_box.h"
#include "gdi/text.h"
#include "platform/kernel.h"

namespace platform::controls {

namespace {

constexpr WPARAM kNoStart = 0xFFFF;
// Added once to the closed height, so it is the total for above and below the text, not for each
// side.
constexpr int kFieldPadding = 4;

// Frame thickness on one side; closed_height adds it twice and field_inner takes it off each edge,
// so the two must keep using the same value.
int frame_inset(HWND hwnd) {
  return look_of(hwnd) == Look::three_d ? 2 : 1;
}

class ComboBox final : public Control {
 public:
  explicit ComboBox(HWND hwnd)
      : Control(hwnd), items_(std::make_shared<ListModel>(has_style(hwnd, CBS_SORT))) {}

  bool accepts_companion() const { return !is_drop_down_list(); }
  void attach(std::unique_ptr<ComboBoxCompanion> companion) { companion_ = std::move(companion); }

  // The order matters: the open height must be read before the window shrinks, and the field and
  // the list are both placed from the shrunken window.
  void create() {
    open_height_ = client_rect(hwnd()).height();
    shrink_to_closed_height();
    create_field();
    create_list();
  }

 private:
  void on_create() override { create(); }
  // The box never keeps the focus; the field's EN_SETFOCUS then becomes CBN_SETFOCUS for the
  // parent.
  void on_set_focus() override { SetFocus(field_); }
  // Null counts as empty text. The change is silent: no edit notification goes out and the list's
  // selection stays as it was.
  LRESULT on_set_text(LPCSTR text) override {
    set_field_text(text ? text : "", false);
    return TRUE;
  }
  LRESULT on_get_text(WPARAM size, LPSTR buffer) override {
    return SendMessage(field_, WM_GETTEXT, size, reinterpret_cast<LPARAM>(buffer));
  }
  LRESULT on_get_text_length() override { return SendMessage(field_, WM_GETTEXTLENGTH, 0, 0); }
  void on_cancel_mode() override { close_list(); }
  void on_size() override { place_field(); }

  // The box's own messages: those of its list go to the list.
  std::optional<LRESULT> on_control_message(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Messages with an LB_ twin take the same parameters, and results pass through unchanged
    // because CB_ERR and LB_ERR are both -1.
    switch (message) {
      case CB_ADDSTRING:
        return to_list(LB_ADDSTRING, wParam, lParam);
      case CB_INSERTSTRING:
        return to_list(LB_INSERTSTRING, wParam, lParam);
      case CB_DELETESTRING:
        return to_list(LB_DELETESTRING, wParam, lParam);
      case CB_FINDSTRING:
        return to_list(LB_FINDSTRING, wParam, lParam);
      case CB_FINDSTRINGEXACT:
        return to_list(LB_FINDSTRINGEXACT, wParam, lParam);
      case CB_GETCOUNT:
        return to_list(LB_GETCOUNT, wParam, lParam);
      case CB_GETCURSEL:
        return to_list(LB_GETCURSEL, wParam, lParam);
      case CB_GETLBTEXT:
        return to_list(LB_GETTEXT, wParam, lParam);
      case CB_GETLBTEXTLEN:
        return to_list(LB_GETTEXTLEN, wParam, lParam);
      case CB_RESETCONTENT:
        // Not a plain forward, because the field must be emptied along with the items.
        on_reset();
        return CB_OKAY;
      case CB_SETCURSEL:
        // The cast turns a 16-bit 0xFFFF into -1, the index that clears the selection.
        return on_set_selection(static_cast<short>(wParam));
      case CB_SELECTSTRING:
        return on_select_string(wParam, lParam);
      case CB_SHOWDROPDOWN:
        wParam ? open_list() : close_list();
        return TRUE;
      case CB_GETDROPPEDSTATE:
        return open_ ? TRUE : FALSE;
      case CB_LIMITTEXT:
        SendMessage(field_, EM_LIMITTEXT, wParam, 0);
        return TRUE;
      case CB_GETEDITSEL:
        return SendMessage(field_, EM_GETSEL, 0, 0);
      case CB_SETEDITSEL:
        // Start and end travel packed together in lParam, so it is handed on as it came.
        SendMessage(field_, EM_SETSEL, 0, lParam);
        return TRUE;
      default:
        return std::nullopt;
    }
  }

  // CBS_DROPDOWNLIST: the field only shows the selected item; letters choose one.
  bool is_drop_down_list() const { return (style_of(hwnd()) & 3) == CBS_DROPDOWNLIST; }
  HINSTANCE instance() const { return HINSTANCE(GetWindowWord(hwnd(), GWW_HINSTANCE)); }
  // The list's messages go to the drop-down while it exists, else straight to the items.
  LRESULT to_list(UINT message, WPARAM wParam, LPARAM lParam) {
    // The fallback serves messages that come before create_list has run or after the popup is
    // gone. A message the model does not answer gives 0.
    if (IsWindow(list_))
      return SendMessage(list_, message, wParam, lParam);
    return list_model_message(*items_, message, wParam, lParam).value_or(0);
  }

  // ---- Layout ----
  int closed_height() const {
    // With a 13-pixel font the three-dimensional look gives 13 + 2 * 2 + 4 = 21, the flat look 13
    // + 2 * 1 + 4 = 19.
    return gdi::dialog_font().height() + 2 * frame_inset(hwnd()) + kFieldPadding;
  }
  int button_width() const { return GetSystemMetrics(SM_CXVSCROLL); }
  Rect button_rect() const {
    Rect r = client_rect(hwnd());
    return {r.right - button_width(), r.top, r.right, r.bottom};
  }
  // In the flat look the field's frame and the button's share their dividing line.
  Rect field_frame() const {
    Rect r = client_rect(hwnd());
    // In a flat box 100 wide with a 16-pixel button, the field's frame ends at 85 while the button
    // starts at 84: one column is drawn by both.
    int shared = look_of(hwnd()) == Look::flat ? 1 : 0;
    return {r.left, r.top, r.right - button_width() + shared, r.bottom};
  }
  Rect field_inner() const {
    Rect f = field_frame();
    int inset = frame_inset(hwnd());
    return {f.left + inset, f.top + inset, f.right - inset, f.bottom - inset};
  }

  void shrink_to_closed_height() {
    RECT r;
    GetWindowRect(hwnd(), &r);
    POINT corner{r.left, r.top};
    // GetWindowRect answers in screen coordinates, but MoveWindow wants a child's position in its
    // parent's; without the conversion the box would jump by the parent's offset.
    if (HWND parent = GetParent(hwnd()))
      ScreenToClient(parent, &corner);
    MoveWindow(hwnd(), corner.x, corner.y, r.right - r.left, closed_height(), FALSE);
  }

  void create_field() {
    DWORD style = WS_CHILD | WS_VISIBLE;
    if (has_style(hwnd(), CBS_AUTOHSCROLL))
      style |= ES_AUTOHSCROLL;
    if (is_drop_down_list())
      style |= ES_READONLY;
    Rect f = field_inner();
    // Text given when the box was created seeds the field; from then on the field holds the text
    // and the box's text messages are answered from there.
    std::string text = stored_text(hwnd());
    field_ = CreateWindow(kEditClass, text.c_str(), style, f.left, f.top, f.width(), f.height(),
                          hwnd(), HMENU(static_cast<WORD>(kComboFieldId)), instance(), nullptr);
  }

  void place_field() {
    if (!IsWindow(field_))
      return;
    Rect f = field_inner();
    MoveWindow(field_, f.left, f.top, f.width(), f.height(), TRUE);
    // The frame and the button belong to the box's own painting, so moving the field does not
    // refresh them.
    repaint(hwnd());
  }

  void create_list() {
    // A popup is not clipped to the box or its parent, as a child would be. It has no WS_VISIBLE,
    // so it stays hidden until open_list shows it.
    DWORD style = WS_POPUP | WS_BORDER | WS_VSCROLL;
    if (has_style(hwnd(), CBS_SORT))
      style |= LBS_SORT;
    RECT r;
    GetWindowRect(hwnd(), &r);
    list_ = CreateWindow(kDropDownListClass, "", style, r.left, r.bottom, r.right - r.left,
                         list_height(), top_level_of(hwnd()), HMENU(), instance(), nullptr);
    HWND self = hwnd();
    // The callback holds the window handle rather than `this` and looks the box up at each report,
    // so a report that finds no box is dropped.
    auto report = [self](DropDownEvent event, int item) {
      if (auto* combo = window_data<ComboBox>(self))
        combo->on_list_report(event, item);
    };
    make_drop_down(list_, report, items_);
  }

  int list_height() const {
    // A box created 120 high with a closed height of 21 leaves 99 for the list. One created no
    // taller than its closed height still gets room for one item and a border.
    return std::max(open_height_ - closed_height(), list_item_height() + 2);
  }

  // ---- Painting ----
  void on_paint() override {
    PaintScope scope(hwnd());
    const auto& look = painter_for(hwnd());
    gdi::PartState state;
    state.disabled = !IsWindowEnabled(hwnd());
    Rect inner = look.field_border(scope.canvas(), field_frame(), state);
    gdi::fill_rect(scope.canvas(), inner, look.window_background());
    gdi::PartState button = state;
    // The button is drawn pressed for as long as the list is open, which is why opening and hiding
    // both repaint the box.
    button.pressed = open_;
    look.combo_button(scope.canvas(), button_rect(), button);
  }

  // ---- The field ----
  void set_field_text(LPCSTR text, bool select_all) {
    // SendMessage returns after the field has sent its EN_UPDATE and EN_CHANGE, so the flag covers
    // both. Without it on_command would take the box's own change for typing, reselect an item and
    // notify the parent.
    setting_text_ = true;
    SendMessage(field_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    setting_text_ = false;
    if (select_all)
      SendMessage(field_, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  }

  std::string item_text(int index) {
    auto length = to_list(LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    // A bad index, including -1 for no selection, gives a negative length and so an empty string.
    if (length < 0)
      return {};
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
    to_list(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    return std::string(buffer.data(), static_cast<std::size_t>(length));
  }

  std::string field_text() {
    auto length = SendMessage(field_, WM_GETTEXTLENGTH, 0, 0);
    std::vector<char> buffer(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
    SendMessage(field_, WM_GETTEXT, static_cast<WPARAM>(buffer.size()),
                reinterpret_cast<LPARAM>(buffer.data()));
    return std::string(buffer.data());
  }

  // What the field tells its box.
  void on_command(HWND child, WORD code) override {
    if (child != field_)
      return;
    switch (code) {
      case EN_SETFOCUS:
        notify_parent(hwnd(), CBN_SETFOCUS);
        break;
      case EN_KILLFOCUS:
        // The list closes first, so the parent hears CBN_CLOSEUP before CBN_KILLFOCUS.
        close_list();
        if (companion_)
          companion_->on_focus_lost();
        notify_parent(hwnd(), CBN_KILLFOCUS);
        break;
      case EN_UPDATE:
        if (!setting_text_)
          notify_parent(hwnd(), CBN_EDITUPDATE);
        break;
      case EN_CHANGE:
        if (setting_text_)
          break;
        // The selection is brought into line with the text before the companion and the parent are
        // told, so both can query a matching state.
        select_matching_item();
        if (companion_)
          companion_->on_text_edited();
        notify_parent(hwnd(), CBN_EDITCHANGE);
        break;
      default:
        break;
    }
  }

  void select_matching_item() {
    std::string text = field_text();
    // When no item equals the whole text the search gives -1, and setting that clears the
    // selection; the typed text stays.
    auto found = to_list(LB_FINDSTRINGEXACT, kNoStart, reinterpret_cast<LPARAM>(text.c_str()));
    to_list(LB_SETCURSEL, static_cast<WPARAM>(found), 0);
  }

  // ---- Items and selection ----
  void on_reset() {
    to_list(LB_RESETCONTENT, 0, 0);
    set_field_text("", false);
  }

  LRESULT on_set_selection(int index) {
    LRESULT result = to_list(LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // An index that selects nothing, such as -1, empties the field. No CBN_SELCHANGE is sent,
    // since the program made the change itself.
    set_field_text(result >= 0 ? item_text(index).c_str() : "", result >= 0);
    return result;
  }

  LRESULT on_select_string(WPARAM start, LPARAM prefix) {
    LRESULT found = to_list(LB_SELECTSTRING, start, prefix);
    // A failed search leaves both the field's text and its selection alone.
    if (found >= 0)
      set_field_text(item_text(static_cast<int>(found)).c_str(), true);
    return found;
  }

  // Up, Down and the page keys: the selection moves and the field shows the item, selected.
  // From no selection a step forward of n lands on item n - 1, any step back on the first.
  void step_selection(int delta) {
    int count = static_cast<int>(to_list(LB_GETCOUNT, 0, 0));
    if (count == 0)
      return;
    int current = static_cast<int>(to_list(LB_GETCURSEL, 0, 0));
    // Clamping lets Home and End pass huge steps: among 10 items, End from item 3 asks for 3 +
    // 32767 and lands on 9.
    int next = current < 0 ? std::clamp(delta - 1, 0, count - 1)
                           : std::clamp(current + delta, 0, count - 1);
    choose(next);
  }

  // Choosing the current item again is silent. Otherwise selection_at_open_ moves along, so with
  // the list open a following Enter closes it without a second CBN_SELCHANGE, and Esc does not go
  // back past this choice.
  void choose(int next) {
    if (next == static_cast<int>(to_list(LB_GETCURSEL, 0, 0)))
      return;
    to_list(LB_SETCURSEL, static_cast<WPARAM>(next), 0);
    selection_at_open_ = next;
    set_field_text(item_text(next).c_str(), true);
    notify_parent(hwnd(), CBN_SELCHANGE);
  }

  // One less than the rows that fit, so a page step keeps one item in view: 99 / 13 gives 7 rows
  // and a step of 6. The minimum of 1 keeps the keys working in a very short list.
  int page_size() const { return std::max(1, list_height() / list_item_height() - 1); }

  // ---- Keyboard (the field passes these on) ----
  // While the list is open, Enter and Esc work it instead of the dialog.
  UINT on_get_dialog_code(const MSG* message) override {
    // A null message is a general question about the field's needs and counts as a list key. Tab
    // does not, so it still moves through the dialog while the list is open.
    bool list_key =
        message == nullptr || message->wParam == VK_RETURN || message->wParam == VK_ESCAPE;
    bool wanted = (open_ && list_key) || (companion_ && companion_->wants_dialog_key(message));
    return DLGC_WANTARROWS | DLGC_WANTCHARS | (wanted ? DLGC_WANTALLKEYS : 0);
  }

  void on_key_down(UINT key, LPARAM) override {
    // The companion goes first; a key it takes never reaches the list or the selection.
    if (companion_ && companion_->on_key(key))
      return;
    switch (key) {
      case VK_F4:
        toggle_list();
        break;
      case VK_UP:
        step_selection(-1);
        break;
      case VK_HOME:
        step_selection(-0x7FFF);
        break;
      case VK_END:
        step_selection(0x7FFF);
        break;
      case VK_DOWN:
        step_selection(1);
        break;
      case VK_PRIOR:
        step_selection(-page_size());
        break;
      case VK_NEXT:
        step_selection(page_size());
        break;
      case VK_RETURN:
        commit_list();
        break;
      case VK_ESCAPE:
        cancel_list();
        break;
      default:
        break;
    }
  }

  // A letter typed in a drop-down list's field chooses the next item starting with it.
  void on_char(WPARAM code) override {
    // Control characters, the space and everything beyond ASCII are ignored.
    if (code <= 0x20 || code >= 0x80)
      return;
    char letter = static_cast<char>(code);
    std::string prefix(1, letter);
    int current = static_cast<int>(to_list(LB_GETCURSEL, 0, 0));
    // The search starts after the current item and wraps round, so repeating a letter cycles: with
    // Apple, Avocado and Banana, "a" on Apple gives Avocado, and "a" again gives Apple.
    auto found = to_list(LB_FINDSTRING, static_cast<WPARAM>(current),
                         reinterpret_cast<LPARAM>(prefix.c_str()));
    if (found >= 0)
      choose(static_cast<int>(found));
  }

  LRESULT on_system_key_down(UINT key, LPARAM flags) override {
    if (key == VK_DOWN || key == VK_UP) {
      toggle_list();
      return 0;
    }
    return Control::on_system_key_down(key, flags);
  }

  // ---- Mouse ----
  void on_button_down(POINT) override {
    // The field must hold the focus while the list is open, because its EN_KILLFOCUS is what
    // closes the list when the user goes elsewhere.
    if (GetFocus() != field_)
      SetFocus(field_);
    toggle_list();
  }
  // The second press of a quick pair arrives as a double-click; treating it as a press keeps the
  // button toggling.
  void on_double_click(POINT point) override { on_button_down(point); }

  void on_wheel(int delta, LPARAM) override {
    if (open_) {
      to_list(WM_MOUSEWHEEL, static_cast<WPARAM>(delta), 0);
    } else if (delta != 0) {
      // Closed, each wheel message moves one item whatever the size of its delta; away from the
      // user means up.
      step_selection(delta > 0 ? -1 : 1);
    }
  }

  // ---- The list ----
  void toggle_list() { open_ ? commit_list() : open_list(); }

  void open_list() {
    if (open_ || !IsWindow(list_))
      return;
    if (companion_)
      companion_->on_list_opening();
    // Sent before the selection is read and the list placed, so a parent that fills the list in
    // answer has its new items taken into account.
    notify_parent(hwnd(), CBN_DROPDOWN);
    select_matching_item();
    selection_at_open_ = static_cast<int>(to_list(LB_GETCURSEL, 0, 0));
    place_list();
    open_ = true;
    ShowWindow(list_, SW_SHOW);
    // With the capture the list also receives presses made outside its own window.
    SetCapture(list_);
    repaint(hwnd());
  }

  void place_list() {
    RECT r;
    GetWindowRect(hwnd(), &r);
    int height = list_height();
    int y = r.bottom;
    // On a screen 600 high, a box from 560 to 581 with a list of 99 would reach 680, so the list
    // goes above, at 461. If it fits neither way it stays below.
    if (y + height > GetSystemMetrics(SM_CYSCREEN) && r.top - height >= 0)
      y = r.top - height;
    MoveWindow(list_, r.left, y, r.right - r.left, height, FALSE);
    int selected = static_cast<int>(to_list(LB_GETCURSEL, 0, 0));
    // Setting the same selection again makes the list scroll it into view at its new size.
    if (selected >= 0)
      to_list(LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  }

  void close_list() {
    if (hide_list())
      notify_parent(hwnd(), CBN_CLOSEUP);
  }

  bool hide_list() {
    if (!open_)
      return false;
    // Cleared before the capture is released and the window hidden, so a call back into here
    // meanwhile returns at once.
    open_ = false;
    if (GetCapture() == list_)
      ReleaseCapture();
    ShowWindow(list_, SW_HIDE);
    repaint(hwnd());
    return true;
  }

  // Enter, or the button pressed again: the item the list shows selected is taken.
  void commit_list() {
    int selected = static_cast<int>(to_list(LB_GETCURSEL, 0, 0));
    // A selection that differs from the remembered one has not been reported yet and goes through
    // pick; otherwise there is nothing to tell but the closing.
    if (selected >= 0 && selected != selection_at_open_) {
      pick(selected);
    } else {
      close_list();
    }
  }

  void cancel_list() {
    if (!open_)
      return;
    // Puts back the remembered selection, or none for -1. The field needs no change, as its text
    // does not follow the list until an item is picked.
    to_list(LB_SETCURSEL, static_cast<WPARAM>(selection_at_open_), 0);
    close_list();
  }

  // The parent hears of the new selection before the list's closing.
  void pick(int item) {
    to_list(LB_SETCURSEL, static_cast<WPARAM>(item), 0);
    set_field_text(item_text(item).c_str(), true);
    // Must be worked out before the next line overwrites the remembered selection. Picking the
    // same item again therefore sends CBN_CLOSEUP alone.
    bool changed = item != selection_at_open_;
    selection_at_open_ = item;
    // hide_list is used instead of close_list because it sends nothing, which leaves both
    // notifications for the end.
    bool was_open = hide_list();
    HWND self = hwnd();  // the parent may destroy the box when told
    if (changed)
      notify_parent(self, CBN_SELCHANGE);
    if (was_open && IsWindow(self))
      notify_parent(self, CBN_CLOSEUP);
  }

  void on_list_report(DropDownEvent event, int item) {
    if (event == DropDownEvent::picked) {
      pick(item);
    } else {
      cancel_list();
    }
  }

  // ---- Life ----
  void on_enable(bool) override {
    // The field is a window of its own and would go on taking input if only the box were disabled.
    EnableWindow(field_, IsWindowEnabled(hwnd()));
    repaint(hwnd());
  }

  void on_destroy() override {
    companion_.reset();
    if (open_ && GetCapture() == list_)
      ReleaseCapture();
    open_ = false;
    // The popup is owned by the top-level window, not a child of the box, so it would outlive the
    // box if it were not destroyed here. The field goes with its parent.
    if (IsWindow(list_))
      DestroyWindow(list_);
  }

  HWND field_;
  HWND list_;
  std::shared_ptr<ListModel> items_;
  std::unique_ptr<ComboBoxCompanion> companion_;
  // Height of the closed box and the list together, taken at creation before the box shrinks.
  int open_height_ = 0;
  // The last selection settled with the parent or found on opening; -1 for none.
  int selection_at_open_ = -1;
  bool open_ = false;
  bool setting_text_ = false;
};

}  // namespace

// Ownership passes in with the call, so on false the companion is destroyed, not handed back.
bool attach_companion(HWND box, std::unique_ptr<ComboBoxCompanion> companion) {
  auto* combo = window_data<ComboBox>(box);
  if (combo == nullptr || !combo->accepts_companion())
    return false;
  combo->attach(std::move(companion));
  return true;
}

const WindowProcedure combo_box_procedure = control_procedure<make_control<ComboBox>>;

}  // namespace platform::controls
