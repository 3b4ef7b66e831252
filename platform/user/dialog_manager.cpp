// The dialog manager: dialogs made from templates, their modal loops, the default dialog
// procedure and the dialog keys (Enter, Esc, Tab, arrows).
//
// A dialog is a top-level window of the dialog class, whose window procedure is DefDlgProc; the
// program's dialog procedure sits in the window's DWL_DLGPROC word and sees every message first.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "gdi/gdi_state.h"
#include "gdi/painter.h"
#include "gdi/text.h"
#include "kernel/kernel_state.h"
#include "kernel/module_table.h"
#include "kernel/procedure_table.h"
#include "platform/win16.h"
#include "user/dialog_mnemonics.h"
#include "user/geometry.h"
#include "user/key_flags.h"
#include "user/message_loop.h"
#include "user/paint.h"
#include "user/user_state.h"
#include "user/window_manager.h"

namespace platform {

inline constexpr char kDialogClass[] = "#32770";

namespace {

struct BaseUnits {
  int x = 6;
  int y = 13;
};

BaseUnits base_units(const win16::DialogTemplate& t) {
  const gdi::Font& font = (t.style & DS_SETFONT) && t.fontName
                              ? gdi::font_for(t.fontName, t.pointSize)
                              : gdi::dialog_font();
  // At least one pixel each, so that a font without usable measures cannot shrink all controls to
  // nothing.
  return {std::max(1, font.average_char_width()), std::max(1, font.height())};
}

// Four horizontal units make one average character width, eight vertical units one character
// height. With units of 6 by 13, x 10 becomes 15, y 8 becomes 13, cx 50 becomes 75 and cy 14
// becomes 22 (182 / 8, rounded down). The size is rounded apart from the position, so controls of
// equal cx get equal widths wherever they stand.
Rect dialog_units_to_pixels(const BaseUnits& u, int x, int y, int cx, int cy) {
  const int left = x * u.x / 4, top = y * u.y / 8;
  return {left, top, left + cx * u.x / 4, top + cy * u.y / 8};
}

bool is_tab_stop(Window* w) {
  return w && w->visible() && w->enabled() && (w->style & WS_TABSTOP);
}

// The window word holds a procedure value that the procedure table resolves; it is not called as a
// plain C++ pointer.
LRESULT call_dialog_procedure(Window& dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  FARPROC procedure(static_cast<std::uint32_t>(dialog.dialog_word(DWL_DLGPROC)));
  return KernelState::current().procedures().call(procedure, dialog.handle, message, wParam,
                                                  lParam);
}

// The text is selected in the window that took the focus: a combo box passes it to its field.
void focus_control(HWND control) {
  SetFocus(control);
  HWND focused = GetFocus();
  if (focused && SendMessage(focused, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
    SendMessage(focused, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  }
}

// Takes the first match in the order of the children list, null when there is none. The dialog
// must be a live window, here and in default_button.
HWND first_tab_stop(HWND dialog) {
  Window* d = window(dialog);
  for (HWND c : d->children) {
    if (is_tab_stop(window(c)))
      return c;
  }
  return HWND();
}

// Asks each child in turn instead of remembering a button, so the answer follows whichever button
// calls itself the default at this moment.
HWND default_button(HWND dialog) {
  Window* d = window(dialog);
  for (HWND c : d->children) {
    if (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
      return c;
  }
  return HWND();
}

// A disabled control blocks its command with a beep. An id without a control still sends the
// command, so Esc reaches the dialog as IDCANCEL even where it has no Cancel button.
void send_command(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  if (control && !IsWindowEnabled(control)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(control.value, BN_CLICKED));
}

// The direct child of the dialog that holds `hwnd` (a combo box for its edit field).
HWND dialog_child_of(HWND dialog, HWND hwnd) {
  // Climbs the parents until one is the dialog itself. The dialog's own handle, or a window
  // elsewhere, ends the climb without a match and gives null.
  Window* w = window(hwnd);
  while (w && w->is_child() && w->parent != dialog)
    w = window(w->parent);
  return w && w->parent == dialog ? w->handle : HWND();
}

bool dialog_key(HWND dialog, MSG& msg) {
  // The message goes along with the question, so a control can claim this one key and leave the
  // others to the dialog. A false result lets IsDialogMessage go on to translate and dispatch the
  // key.
  LRESULT code = SendMessage(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
  if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))
    return false;
  HWND control = dialog_child_of(dialog, msg.hwnd);
  switch (msg.wParam) {
    case VK_TAB: {
      if (code & DLGC_WANTTAB)
        return false;
      // A null control, when the dialog itself has the focus, starts the search at the first tab
      // stop, or at the last one with Shift.
      HWND next = GetNextDlgTabItem(dialog, control, GetKeyState(VK_SHIFT) < 0);
      if (next)
        focus_control(next);
      return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if (code & DLGC_WANTARROWS)
        return false;
      HWND next =
          GetNextDlgGroupItem(dialog, control, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
      // The search comes back to the control itself when its group has no other usable member; the
      // focus then stays, and the key is still taken.
      if (next && next != control)
        focus_control(next);
      return true;
    }
    case VK_RETURN: {
      // A held Return presses once: its auto-repeats are taken and do nothing.
      if (is_key_repeat(msg.lParam))
        return true;
      // The direct child is asked here, which may not be the window that got the key. A push
      // button with the focus is pressed itself, ahead of the default button.
      LRESULT own = control ? SendMessage(control, WM_GETDLGCODE, 0, 0) : 0;
      if (own & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
        send_command(dialog, GetDlgCtrlID(control));
      } else {
        // Sent as a message so that the dialog procedure can name a default of its own. Without
        // DC_HASDEFID in the high word, as in the answer 0, the command is IDOK.
        LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
        send_command(dialog, HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK);
      }
      return true;
    }
    case VK_ESCAPE:
      send_command(dialog, IDCANCEL);
      return true;
    default:
      return false;
  }
}

// Space presses a button, as its own keys do it.
void press_button(HWND button) {
  // The 1 is the repeat count. The release also carries the flags of a key that was down and is
  // now up, as a real one would.
  SendMessage(button, WM_KEYDOWN, VK_SPACE, 1);
  SendMessage(button, WM_KEYUP, VK_SPACE, kKeyWasDown | kKeyReleased | 1);
}

// Alt+letter, or a letter typed where the focused control takes no characters: the control whose
// text underlines it (user/dialog_mnemonics.h) takes the focus, a label's to the next tab stop
// after it, and a button is pressed.
bool mnemonic_key(HWND dialog, const MSG& msg) {
  if (msg.wParam <= ' ')  // controls' keys; Alt+Space opens the system menu
    return false;
  if (msg.message == WM_CHAR) {
    // A plain letter must not be stolen from a control that takes typing, so the control is asked
    // first. Alt+letter arrives as WM_SYSCHAR and skips the question.
    const LRESULT code =
        SendMessage(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
    if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))
      return false;
  }
  HWND control = mnemonic_control(dialog, dialog_child_of(dialog, msg.hwnd), msg.wParam);
  if (!control)
    return false;
  if (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_STATIC) {
    if (HWND next = GetNextDlgTabItem(dialog, control, FALSE))
      focus_control(next);
  } else {
    SetFocus(control);
    press_button(control);
  }
  return true;
}

// Activated, a dialog gives the focus back to the control that last had it (at first its first
// tab stop), an edit with its whole text selected: unless the focus is in the dialog already.
void restore_focus(Window& d) {
  // Focus on the dialog window itself does not count as being inside: it is handed on to a
  // control.
  HWND focus = GetFocus();
  if (focus && focus != d.handle && top_level_of(focus) == d.handle)
    return;
  HWND last = d.last_focus;
  // The remembered control may have been destroyed, disabled or hidden since, and is then passed
  // over for the first tab stop.
  HWND restore = window(last) && last != d.handle && IsWindowEnabled(last) && IsWindowVisible(last)
                     ? last
                     : first_tab_stop(d.handle);
  if (restore)
    focus_control(restore);
}

// Handles what the dialog procedure left alone; DefDlgProc calls it last, and other messages go on
// to DefWindowProc.
LRESULT default_dialog_processing(Window& d, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = d.handle;
  switch (message) {
    case WM_ERASEBKGND: {
      Rect client = screen_client_rect(d);
      gdi::fill_rect(window_canvas(d, true), Rect{0, 0, client.width(), client.height()},
                     gdi::painter(look_of(hwnd)).dialog_background());
      return 1;
    }
    case WM_ACTIVATE:
      if (wParam != 0)  // not WA_INACTIVE
        restore_focus(d);
      return 0;
    case WM_CLOSE: {
      // Closing acts as Cancel instead of destroying the window, as DefWindowProc would, so the
      // dialog procedure decides how the dialog ends. With Cancel disabled the dialog just beeps
      // and stays open.
      HWND cancel = GetDlgItem(hwnd, IDCANCEL);
      if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return 0;
      }
      PostMessage(hwnd, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel.value, BN_CLICKED));
      return 0;
    }
    case DM_GETDEFID: {
      HWND button = default_button(hwnd);
      return button ? MAKELPARAM(static_cast<WORD>(GetDlgCtrlID(button)), DC_HASDEFID) : 0;
    }
    case WM_SETFOCUS: {
      // The dialog passes the focus it receives to a control. With no tab stop to take it, the
      // dialog keeps the focus itself.
      HWND restore =
          window(d.last_focus) && d.last_focus != hwnd ? d.last_focus : first_tab_stop(hwnd);
      if (restore)
        SetFocus(restore);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

// Must run before the first dialog is built, since build_dialog creates its window by this class
// name.
void register_window_system_classes() {
  WNDCLASS wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = DefDlgProc;
  wc.lpszClassName = kDialogClass;
  RegisterClass(&wc);
}

namespace {

struct BuiltDialog {
  HWND dialog;
  bool focus_chosen = false;  // WM_INITDIALOG answered TRUE: the dialog manager chose the focus
};

// The dialog and its controls, hidden, after WM_INITDIALOG, with the focus where the dialog
// procedure asked: so the frame it is first shown with is its focused one, active caption and
// caret included.
std::optional<BuiltDialog> build_dialog(HINSTANCE instance, const win16::DialogTemplate& t,
                                        HWND owner, DLGPROC procedure, LPARAM init_param) {
  // Checked before anything is created, so that an unknown procedure leaves no window behind.
  if (!KernelState::current().procedures().contains(procedure))
    return std::nullopt;
  const BaseUnits units = base_units(t);
  // A dialog is made top-level here even if its template asks for a child window.
  const DWORD style = t.style & ~WS_CHILD;
  RECT outer = to_RECT(dialog_units_to_pixels(units, t.x, t.y, t.cx, t.cy));
  // The template gives the client area; the frame is added around it, which moves the left and top
  // edges outwards too.
  AdjustWindowRect(&outer, style, FALSE);
  int left = outer.left, top = outer.top;
  // Template positions count from the owner's client area: a dialog at pixel 30 over a client area
  // starting at 100 lands at 130, less the frame's width. Without an owner they count from the
  // screen.
  if (Window* o = window(top_level_of(owner))) {
    Rect owner_client = screen_client_rect(*o);
    left += owner_client.left;
    top += owner_client.top;
  }
  HWND dialog = CreateWindow(kDialogClass, t.caption ? t.caption : "", style & ~WS_VISIBLE, left,
                             top, outer.right - outer.left, outer.bottom - outer.top, owner,
                             HMENU(), instance, nullptr);
  Window* d = window(dialog);
  if (d == nullptr)
    return std::nullopt;
  // Until both fields are set, DefDlgProc keeps messages to itself, so the dialog procedure sees
  // none of those sent while the dialog window is created. Messages sent while the controls are
  // created can reach it, ahead of WM_INITDIALOG.
  d->is_dialog = true;
  d->dialog_word(DWL_DLGPROC) = static_cast<LONG>(procedure);

  for (const auto& item : t.items) {
    Rect r = dialog_units_to_pixels(units, item.x, item.y, item.cx, item.cy);
    HWND control = CreateWindow(item.className, item.text ? item.text : "", item.style | WS_CHILD,
                                r.left, r.top, r.width(), r.height(), dialog,
                                HMENU(static_cast<std::uint16_t>(item.id)), instance, nullptr);
    // One control that cannot be created gives up the whole dialog; destroying it takes the
    // controls made so far along.
    if (!control) {
      DestroyWindow(dialog);
      return std::nullopt;
    }
  }

  HWND first = first_tab_stop(dialog);
  // Called directly, not through DefDlgProc, so the plain answer comes back. The procedure gets
  // the first tab stop in wParam.
  LRESULT init = call_dialog_procedure(*window(dialog), WM_INITDIALOG, first.value, init_param);
  // The procedure may have destroyed its dialog while initialising.
  if (!IsWindow(dialog))
    return std::nullopt;
  if (init) {
    // Looked up again, because the procedure may have enabled, disabled, shown or hidden controls.
    HWND target = first_tab_stop(dialog);
    if (target)
      focus_control(target);
    else
      SetFocus(dialog);
  }
  return BuiltDialog{dialog, init != 0};
}

// Shows a built dialog; one whose procedure chose no focus is activated as it appears.
void show_dialog(const BuiltDialog& built) {
  // The procedure may have shown the dialog already during WM_INITDIALOG.
  if (!IsWindowVisible(built.dialog))
    ShowWindow(built.dialog, SW_SHOW);
  if (!built.focus_chosen && IsWindowVisible(built.dialog) && !GetFocus())
    SetActiveWindow(built.dialog);
}

}  // namespace

HWND create_dialog_indirect(HINSTANCE instance, const win16::DialogTemplate& t, HWND owner,
                            DLGPROC procedure, LPARAM init_param) {
  std::optional<BuiltDialog> built = build_dialog(instance, t, owner, procedure, init_param);
  if (!built)
    return HWND();
  // Without WS_VISIBLE the dialog stays hidden until the program shows it; a modal dialog is shown
  // either way.
  if (t.style & WS_VISIBLE)
    show_dialog(*built);
  return built->dialog;
}

// The dialog is marked modal for its owner before it is shown: a window manager reads the state
// of a window as it takes it in, and after that only from requests.
int dialog_box_indirect(HINSTANCE instance, const win16::DialogTemplate& t, HWND owner,
                        DLGPROC procedure, LPARAM init_param) {
  HWND owner_top = top_level_of(owner);
  // Remembered so that an owner that was disabled beforehand, for instance by an outer modal
  // dialog, is not enabled when this one ends.
  const bool disable_owner = owner_top && IsWindowEnabled(owner_top);
  std::optional<BuiltDialog> built = build_dialog(instance, t, owner_top, procedure, init_param);
  // The owner has not been touched yet, so a failed build has nothing to undo.
  if (!built)
    return -1;
  HWND dialog = built->dialog;
  if (disable_owner)
    EnableWindow(owner_top, FALSE);
  if (owner_top)
    UserState::current().display().set_modal_for(dialog.value, owner_top.value);
  WindowManager& wm = windows();
  wm.enter_modal(dialog);
  // EndDialog may have been called during WM_INITDIALOG. The dialog is then never shown, and the
  // loop's condition already holds.
  if (!window(dialog)->dialog_ended)
    show_dialog(*built);
  // Ends on EndDialog or when the window is gone. The handle is looked up each time, as a kept
  // Window pointer would dangle after destruction.
  run_modal_loop([dialog] {
    Window* d = window(dialog);
    return d == nullptr || d->dialog_ended;
  });
  wm.leave_modal(dialog);
  Window* d = window(dialog);
  // A dialog destroyed without EndDialog gives -1, the same as one that could not be built.
  int result = d ? d->dialog_result : -1;
  // The owner is enabled before the dialog goes, so that it can take the activation; in the other
  // order another window could come forward.
  if (disable_owner)
    EnableWindow(owner_top, TRUE);
  if (d)
    DestroyWindow(dialog);
  // The owner may itself have been destroyed while the loop ran.
  if (owner_top && IsWindow(owner_top))
    SetActiveWindow(owner_top);
  return result;
}

}  // namespace platform

using namespace platform;

HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure) {
  const auto* t = KernelState::current().modules().dialog(instance, templateName);
  return t ? create_dialog_indirect(instance, *t, owner, procedure, 0) : HWND();
}

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure) {
  const auto* t = KernelState::current().modules().dialog(instance, templateName);
  return t ? dialog_box_indirect(instance, *t, owner, procedure, 0) : -1;
}

BOOL EndDialog(HWND dialog, int result) {
  Window* d = window(dialog);
  if (d == nullptr || !d->is_dialog)
    return FALSE;
  // Only records the end and the result. The window stays alive, so the caller can go on using it,
  // until dialog_box_indirect sees the flag and destroys it.
  d->dialog_ended = true;
  d->dialog_result = result;
  return TRUE;
}

LRESULT DefDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* d = window(hwnd);
  if (d == nullptr)
    return 0;
  if (d->is_dialog && d->dialog_word(DWL_DLGPROC) != 0) {
    // Cleared before the call, so that a result left by an earlier message is not returned for
    // this one.
    d->dialog_word(DWL_MSGRESULT) = 0;
    LRESULT handled = call_dialog_procedure(*d, message, wParam, lParam);
    // The procedure may have destroyed the dialog, so the old pointer must not be used after the
    // call.
    if ((d = window(hwnd)) == nullptr)
      return 0;
    // Zero means unhandled and falls through to the default processing. Otherwise a nonzero
    // DWL_MSGRESULT wins: a procedure that stores 5 and returns 1 gives 5, one that stores nothing
    // gives 1. WM_INITDIALOG returns the procedure's own answer.
    if (handled)
      return message == WM_INITDIALOG
                 ? handled
                 : (d->dialog_word(DWL_MSGRESULT) ? d->dialog_word(DWL_MSGRESULT) : handled);
  }
  return default_dialog_processing(*d, message, wParam, lParam);
}

// TRUE means that the message is finished, dispatched here if no dialog key took it, so the caller
// must not dispatch it again. FALSE means that it belongs to no window of this dialog.
BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
  if (msg == nullptr || window(dialog) == nullptr)
    return FALSE;
  if (msg->hwnd != dialog && !dialog_child_of(dialog, msg->hwnd))
    return FALSE;
  if (msg->message == WM_KEYDOWN && dialog_key(dialog, *msg))
    return TRUE;
  if ((msg->message == WM_SYSCHAR || msg->message == WM_CHAR) && mnemonic_key(dialog, *msg))
    return TRUE;
  if (msg->message == WM_CHAR &&
      (msg->wParam == '\t' || msg->wParam == '\r' || msg->wParam == 27)) {
    // The character forms of Tab, Return and Esc (27) are dropped unless the control asks for
    // characters, so they do not reach a control that has no use for them.
    LRESULT code =
        SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
    if (!(code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE | DLGC_WANTCHARS)))
      return TRUE;
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
  Window* d = window(dialog);
  if (d == nullptr)
    return HWND();
  for (HWND c : d->children) {
    // Ids are compared in 16 bits, so -1 finds a control stored as 0xFFFF. Among duplicates the
    // first child wins.
    if (Window* w = window(c); w && w->id == (id & 0xFFFF))
      return c;
  }
  return HWND();
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = window(hwnd);
  // Sign-extended, the counterpart of the masking in GetDlgItem: 0xFFFF comes back as -1.
  return w ? static_cast<int>(static_cast<std::int16_t>(w->id)) : 0;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SendMessage(control, message, wParam, lParam) : 0;
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  char text[16];
  // Only the low 16 bits count: 65535 is written as "-1" when signed and as "65535" when not.
  if (isSigned)
    std::snprintf(text, sizeof text, "%d", static_cast<std::int16_t>(value));
  else
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(static_cast<WORD>(value)));
  SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  char text[32] = {};
  GetDlgItemText(dialog, id, text, sizeof text);
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  // Fails without any digits or outside 16 bits: 40000 passes unsigned but not signed, -1 the
  // other way round. Text after the digits is ignored.
  bool ok = end != text && (isSigned || value >= 0) && value <= (isSigned ? 32767 : 65535) &&
            value >= (isSigned ? -32768 : 0);
  if (translated)
    *translated = ok ? TRUE : FALSE;
  // A failure gives 0 like a real zero; only *translated tells them apart.
  return ok ? static_cast<UINT>(value) : 0;
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  SendDlgItemMessage(dialog, id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0)
    return 0;
  // Emptied first, so that a missing control leaves an empty string behind.
  buffer[0] = '\0';
  return static_cast<int>(SendDlgItemMessage(dialog, id, WM_GETTEXT,
                                             static_cast<WPARAM>(std::min(size, 0xFFFF)),
                                             reinterpret_cast<LPARAM>(buffer)));
}

void CheckDlgButton(HWND dialog, int id, UINT check) {
  SendDlgItemMessage(dialog, id, BM_SETCHECK, static_cast<WPARAM>(check), 0);
}

void CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  // Clears each id in the range but checkId; an id without a control is skipped, and a checkId
  // outside the range leaves none checked.
  for (int id = firstId; id <= lastId; ++id) {
    SendDlgItemMessage(dialog, id, BM_SETCHECK, id == checkId ? 1 : 0, 0);
  }
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  Window* d = window(dialog);
  if (d == nullptr || d->children.empty())
    return HWND();
  const auto& c = d->children;
  const int n = static_cast<int>(c.size());
  int start = static_cast<int>(std::find(c.begin(), c.end(), control) - c.begin());
  // A control not among the children starts just outside the list: with 4 children, going forward
  // begins at index 0 and going back at index 3.
  if (start >= n)
    start = previous ? 0 : n - 1;
  for (int step = 1; step <= n; ++step) {
    // The second remainder lifts negative values: from 0 back by 1 of 4 gives -1, then 3. The last
    // step returns to the start, so a lone tab stop finds itself.
    int i = ((start + (previous ? -step : step)) % n + n) % n;
    if (is_tab_stop(window(c[i])))
      return c[i];
  }
  return HWND();
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  Window* d = window(dialog);
  if (d == nullptr)
    return HWND();
  const auto& c = d->children;
  const int n = static_cast<int>(c.size());
  int at = static_cast<int>(std::find(c.begin(), c.end(), control) - c.begin());
  if (at >= n)
    return HWND();
  // The group runs from a control with WS_GROUP up to the next one.
  int first = at;
  while (first > 0 && !(window(c[first])->style & WS_GROUP))
    --first;
  int last = at;
  while (last + 1 < n && !(window(c[last + 1])->style & WS_GROUP))
    ++last;
  const int size = last - first + 1;
  for (int step = 1; step <= size; ++step) {
    // Wraps inside the group: for indices 2 to 4, one step forward from 4 is 2 + (2 + 1) % 3, that
    // is 2.
    int i = first + (((at - first) + (previous ? -step : step)) % size + size) % size;
    Window* w = window(c[i]);
    if (w && w->visible() && w->enabled())
      return c[i];
  }
  return control;
}

void MapDialogRect(HWND dialog, LPRECT rect) {
  if (rect == nullptr)
    return;
  const gdi::Font& font = gdi::dialog_font();
  const int ux = font.average_char_width(), uy = font.height();
  *rect = {rect->left * ux / 4, rect->top * uy / 8, rect->right * ux / 4, rect->bottom * uy / 8};
}

LONG GetDialogBaseUnits() {
  const gdi::Font& font = gdi::dialog_font();
  // The width is in the low word, the height in the high word.
  return MAKELONG(static_cast<WORD>(font.average_char_width()), static_cast<WORD>(font.height()));
}
