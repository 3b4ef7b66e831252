// GetOpenFileName: the classic Open dialog on the platform's dialog manager.
//
// The dialog is made from a template held here. Its procedure finds the dialog's state through
// the table of open dialogs below and reacts to the controls: a click in the file list puts the
// name in the File Name field, a double-click (or Enter) in the directory list goes into that
// directory, a new file type refills the file list, and OK acts on the typed text. The chosen
// file is written back into the request only when the dialog has ended.
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "commdlg/directory_listing.h"
#include "commdlg/file_filter.h"
#include "commdlg/open_file_choice.h"
#include "commdlg/read_only_combo_field.h"
#include "gdi/text.h"
#include "platform/commdlg.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "user/services.h"
#include "user/user_state.h"
#include "user/window_placement.h"

namespace platform::commdlg {
namespace {

namespace fs = std::filesystem;

constexpr int kFileNameEdit = 0x480;
constexpr int kFileList = 0x460;
constexpr int kDirectoryList = 0x461;
constexpr int kFileTypeCombo = 0x470;
constexpr int kDirectoryText = 0x440;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// The lists have no LBS_SORT, so they keep the order in which fill_list adds the items; LBS_NOTIFY
// makes them send the selection and double-click codes that on_command waits for.
constexpr DWORD kListStyle = kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY;

// The order of the items is the tab order. The directory text has SS_NOPREFIX so that an & in a
// path is shown as it is, not taken as a mnemonic mark.
constexpr std::array<win16::DialogItemTemplate, 10> kItems{{
    {"static", -1, "File &Name:", 6, 6, 76, 9, kChild | SS_LEFT},
    {"edit", kFileNameEdit, "", 6, 16, 90, 12, kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"listbox", kFileList, "", 6, 32, 90, 68, kListStyle},
    {"static", -1, "&Directories:", 110, 6, 92, 9, kChild | SS_LEFT},
    {"static", kDirectoryText, "", 110, 18, 92, 9, kChild | SS_LEFT | SS_NOPREFIX},
    {"listbox", kDirectoryList, "", 110, 32, 92, 68, kListStyle},
    {"static", -1, "List Files of &Type:", 6, 104, 90, 9, kChild | SS_LEFT},
    {"combobox", kFileTypeCombo, "", 6, 114, 90, 36,
     kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST},
    {"button", IDOK, "OK", 208, 6, 50, 14, kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
    {"button", IDCANCEL, "Cancel", 208, 24, 50, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON},
}};

// ---- State -------------------------------------------------------------------------------------

struct OpenFileState {
  OPENFILENAME* request = nullptr;
  std::vector<FileFilter> filters;
  fs::path directory;
  std::string patterns;  // the patterns in force, ";" between them
  std::string initial_name;
  fs::path chosen;
  bool has_choice = false;
  ReadOnlyComboField file_type_field;
  LRESULT filter_index = -1;  // the file type in force when the file was chosen
};

// The dialogs open at present, by window; a dialog's state lives in GetOpenFileName's frame.
struct OpenDialogs {
  // Borrowed pointers: run_open_dialog removes the entry before the state it points to goes out of
  // scope.
  std::vector<std::pair<HWND, OpenFileState*>> open;
  // Kept here and not in OpenFileState, because CommDlgExtendedError reads it after the dialog and
  // its state are gone.
  DWORD last_error = 0;
};

OpenDialogs& open_dialogs() {
  return UserState::current().area_state<OpenDialogs>();
}

// Null for a window not entered yet, as for messages that arrive before WM_INITDIALOG.
OpenFileState* state_of(HWND dialog) {
  for (auto& [hwnd, state] : open_dialogs().open) {
    if (hwnd == dialog)
      return state;
  }
  return nullptr;
}

// Matches by state and not by window, since run_open_dialog never holds the dialog's handle.
// Nothing is erased when the dialog failed before WM_INITDIALOG.
void forget(const OpenFileState* state) {
  auto& open = open_dialogs().open;
  std::erase_if(open, [state](const auto& entry) { return entry.second == state; });
}

// ---- Controls ----------------------------------------------------------------------------------

std::string window_text(HWND hwnd) {
  // One byte more than the text, for the NUL that GetWindowText writes; the resize below takes it
  // off again.
  std::string text(static_cast<std::size_t>(GetWindowTextLength(hwnd)) + 1, '\0');
  const int length = GetWindowText(hwnd, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
  return text;
}

std::string control_text(HWND dialog, int id) {
  return window_text(GetDlgItem(dialog, id));
}

std::string selected_list_text(HWND dialog, int id) {
  const auto index = static_cast<WPARAM>(SendDlgItemMessage(dialog, id, LB_GETCURSEL, 0, 0));
  // LB_ERR is -1; cutting the index to 16 bits and widening it with its sign finds it whether the
  // reply came as 0xFFFF or as a full -1.
  if (static_cast<LRESULT>(static_cast<short>(index)) == LB_ERR)
    return {};
  const LRESULT length = SendDlgItemMessage(dialog, id, LB_GETTEXTLEN, index, 0);
  if (length < 0)
    return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  SendDlgItemMessage(dialog, id, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

void fill_list(HWND dialog, int id, const std::vector<std::string>& items) {
  SendDlgItemMessage(dialog, id, LB_RESETCONTENT, 0, 0);
  for (const std::string& item : items) {
    SendDlgItemMessage(dialog, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
}

// The directory's path as it fits the static: leading parts give way to "...".
std::string fitted_path(HWND dialog, const fs::path& directory) {
  RECT box;
  GetClientRect(GetDlgItem(dialog, kDirectoryText), &box);
  const gdi::Font& font = gdi::dialog_font();
  std::string text = directory.string();
  std::size_t cut = 0;
  // Each turn drops one more leading part: /home/work/docs becomes .../work/docs, then .../docs.
  // The last part is never dropped, so a long one can still be wider than the box.
  while (font.text_width(text) > box.right) {
    const std::size_t next = directory.string().find('/', cut + 1);
    if (next == std::string::npos)
      break;
    cut = next;
    text = "..." + directory.string().substr(cut);
  }
  return text;
}

// Reads the directory anew with the patterns in force, so callers must set state.directory and
// state.patterns first.
void show_directory(HWND dialog, OpenFileState& state) {
  const DirectoryListing listing = list_directory(state.directory, split_patterns(state.patterns));
  fill_list(dialog, kFileList, listing.files);
  std::vector<std::string> directories;
  // The root has no parent to go up to, so it gets no [..] entry. The brackets mark the entries as
  // directories, and enter_selected_directory strips them again.
  if (state.directory != state.directory.root_path())
    directories.emplace_back("[..]");
  for (const std::string& name : listing.directories)
    directories.push_back("[" + name + "]");
  fill_list(dialog, kDirectoryList, directories);
  SetDlgItemText(dialog, kDirectoryText, fitted_path(dialog, state.directory).c_str());
}

void select_field(HWND dialog) {
  const HWND field = GetDlgItem(dialog, kFileNameEdit);
  SetFocus(field);
  // In the 16-bit form of this message lParam holds the start in its low word and the end in its
  // high word; 0 to 0xFFFF selects the whole text, so typing replaces it.
  SendMessage(field, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

// A field that holds a pattern, or nothing, follows the filter; a typed name is kept.
void show_patterns_in_field(HWND dialog, const OpenFileState& state) {
  const std::string typed = control_text(dialog, kFileNameEdit);
  if (typed.empty() || has_wildcards(typed)) {
    SetDlgItemText(dialog, kFileNameEdit, state.patterns.c_str());
  }
}

// ---- Reactions ---------------------------------------------------------------------------------

void change_directory(HWND dialog, OpenFileState& state, const fs::path& directory) {
  state.directory = directory;
  show_directory(dialog, state);
  show_patterns_in_field(dialog, state);
}

void enter_selected_directory(HWND dialog, OpenFileState& state) {
  std::string entry = selected_list_text(dialog, kDirectoryList);
  if (entry.size() < 2 || entry.front() != '[' || entry.back() != ']')
    return;
  entry = entry.substr(1, entry.size() - 2);
  // From /home/work, [..] leads to /home and [docs] to /home/work/docs.
  change_directory(dialog, state,
                   entry == ".." ? state.directory.parent_path() : state.directory / entry);
}

void choose_filter(HWND dialog, OpenFileState& state) {
  const LRESULT index = SendDlgItemMessage(dialog, kFileTypeCombo, CB_GETCURSEL, 0, 0);
  // Guards the vector index: the reply is negative when no file type is selected, as with an empty
  // filter list.
  if (index < 0 || static_cast<std::size_t>(index) >= state.filters.size())
    return;
  state.patterns = state.filters[static_cast<std::size_t>(index)].patterns;
  show_directory(dialog, state);
  show_patterns_in_field(dialog, state);
}

// Serves both OK and a double-click in the file list. interpret_typed_name decides what the text
// means and this method carries it out; only the choose case ends the dialog.
void act_on_typed_name(HWND dialog, OpenFileState& state) {
  const NameAction action =
      interpret_typed_name(control_text(dialog, kFileNameEdit), state.directory,
                           state.request->Flags, state.request->lpstrDefExt);
  switch (action.kind) {
    case NameAction::Kind::nothing:
      break;
    case NameAction::Kind::change_directory:
      // The typed directory name has to go first, because show_patterns_in_field keeps a text
      // without wildcards.
      SetDlgItemText(dialog, kFileNameEdit, state.patterns.c_str());
      change_directory(dialog, state, action.directory);
      select_field(dialog);
      break;
    case NameAction::Kind::change_filter:
      // A typed pattern takes over from the file type, whose selection in the combo box stays as
      // it was.
      state.patterns = action.patterns;
      SetDlgItemText(dialog, kFileNameEdit, action.patterns.c_str());
      change_directory(dialog, state, action.directory);
      select_field(dialog);
      break;
    case NameAction::Kind::choose:
      state.chosen = action.file;
      state.has_choice = true;
      // Read now, because the combo box is gone once the dialog has ended.
      state.filter_index = SendDlgItemMessage(dialog, kFileTypeCombo, CB_GETCURSEL, 0, 0);
      EndDialog(dialog, IDOK);
      break;
    case NameAction::Kind::refuse:
      MessageBox(dialog, action.message.c_str(), window_text(dialog).c_str(),
                 MB_OK | MB_ICONEXCLAMATION);
      select_field(dialog);
      break;
  }
}

void on_ok(HWND dialog, OpenFileState& state) {
  // Enter triggers the default OK button without moving the focus, so the focus tells whether the
  // key was meant for the directory list.
  if (GetFocus() == GetDlgItem(dialog, kDirectoryList)) {
    enter_selected_directory(dialog, state);
    return;
  }
  act_on_typed_name(dialog, state);
}

void on_file_list(HWND dialog, OpenFileState& state, int code) {
  if (code != LBN_SELCHANGE && code != LBN_DBLCLK)
    return;
  const std::string name = selected_list_text(dialog, kFileList);
  if (name.empty())
    return;
  // The name goes through the edit field, so a double-click is handled just like typing the name
  // and pressing OK.
  SetDlgItemText(dialog, kFileNameEdit, name.c_str());
  if (code == LBN_DBLCLK)
    act_on_typed_name(dialog, state);
}

BOOL on_command(HWND dialog, OpenFileState& state, WPARAM id, int code) {
  switch (id) {
    case IDOK:
      on_ok(dialog, state);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    case kFileList:
      on_file_list(dialog, state, code);
      return TRUE;
    case kDirectoryList:
      if (code == LBN_DBLCLK)
        enter_selected_directory(dialog, state);
      return TRUE;
    case kFileTypeCombo:
      if (code == CBN_SELCHANGE)
        choose_filter(dialog, state);
      return TRUE;
    default:
      return FALSE;
  }
}

void fill_filter_combo(HWND dialog, const OpenFileState& state, std::size_t selected) {
  for (const FileFilter& filter : state.filters) {
    SendDlgItemMessage(dialog, kFileTypeCombo, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(filter.name.c_str()));
  }
  if (!state.filters.empty()) {
    SendDlgItemMessage(dialog, kFileTypeCombo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  }
}

BOOL on_init_dialog(HWND dialog, OpenFileState& state) {
  // Entered before any control is touched, because changing a control can send WM_COMMAND, whose
  // handling finds the state through this table.
  open_dialogs().open.emplace_back(dialog, &state);
  const OPENFILENAME& request = *state.request;
  SetWindowText(dialog, request.lpstrTitle != nullptr ? request.lpstrTitle : "Open");
  centre_window_over(dialog, request.hwndOwner);

  // nFilterIndex counts from 1, so 3 selects filters[2]. Both 0 and an index past the end fall
  // back to the first filter.
  std::size_t selected = request.nFilterIndex > 1 ? request.nFilterIndex - 1 : 0;
  if (selected >= state.filters.size())
    selected = 0;
  fill_filter_combo(dialog, state, selected);
  state.file_type_field.attach(GetDlgItem(dialog, kFileTypeCombo),
                               HINSTANCE(GetWindowWord(dialog, GWW_HINSTANCE)));
  // An initial name that is a pattern, such as *.txt, overrides the selected filter; with neither
  // a pattern nor a filter list, *.* shows every file.
  if (has_wildcards(state.initial_name)) {
    state.patterns = state.initial_name;
  } else {
    state.patterns = state.filters.empty() ? "*.*" : state.filters[selected].patterns;
  }
  SetDlgItemText(dialog, kFileNameEdit,
                 state.initial_name.empty() ? state.patterns.c_str() : state.initial_name.c_str());
  show_directory(dialog, state);
  select_field(dialog);
  return FALSE;  // the focus is set
}

// WM_INITDIALOG carries the state pointer that run_open_dialog passed in; later messages find it
// through state_of. Returning FALSE leaves a message to the dialog manager's default handling.
BOOL CALLBACK open_file_procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    return on_init_dialog(dialog, *reinterpret_cast<OpenFileState*>(lParam));
  }
  OpenFileState* state = state_of(dialog);
  if (state == nullptr)
    return FALSE;
  switch (message) {
    case WM_COMMAND:
      // In the 16-bit layout of WM_COMMAND, wParam is the control's id and the high word of lParam
      // is the notification code.
      return on_command(dialog, *state, wParam, HIWORD(lParam));
    default:
      return FALSE;
  }
}

// ---- The call ----------------------------------------------------------------------------------

fs::path current_directory() {
  std::error_code error;
  fs::path current = fs::current_path(error);
  // The current directory can be unreadable, for example after it was removed; the root then takes
  // its place.
  return error ? fs::path("/") : current;
}

win16::DialogTemplate open_template(const char* title) {
  win16::DialogTemplate dialog{};
  dialog.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  dialog.cx = 264;
  dialog.cy = 134;
  dialog.caption = title;
  dialog.fontName = "MS Sans Serif";
  dialog.pointSize = 8;
  dialog.items = kItems;
  return dialog;
}

HINSTANCE instance_for(const OPENFILENAME& request) {
  if (request.hInstance)
    return request.hInstance;
  return request.hwndOwner ? HINSTANCE(GetWindowWord(request.hwndOwner, GWW_HINSTANCE))
                           : HINSTANCE();
}

// Runs the dialog; the error code of CommDlgExtendedError, or 0.
DWORD run_open_dialog(OPENFILENAME& request, OpenFileState& state) {
  const HINSTANCE instance = instance_for(request);
  const DLGPROC procedure = MakeProcInstance(open_file_procedure, instance);
  if (!procedure)
    return CDERR_INITIALIZATION;
  // The dialog is modal, so this returns only after it has ended. The procedure instance and the
  // table entry are needed until then and must not be released earlier.
  const int result =
      dialog_box_indirect(instance, open_template(request.lpstrTitle ? request.lpstrTitle : "Open"),
                          request.hwndOwner, procedure, reinterpret_cast<LPARAM>(&state));
  FreeProcInstance(procedure);
  forget(&state);
  // A negative result means the dialog could not be run. Cancel is no error: it gives 0 here and
  // leaves has_choice false.
  return result < 0 ? CDERR_DIALOGFAILURE : 0;
}

// The directory where the file was chosen becomes the current one.
bool enter_directory_of(const fs::path& file) {
  return chdir(file.parent_path().c_str()) == 0;
}

}  // namespace
}  // namespace platform::commdlg

// Returns TRUE only when a file was chosen and written into the request. Cancel returns FALSE with
// last_error 0, which is how a caller tells it from a failure.
BOOL GetOpenFileName(LPOPENFILENAME request) {
  using namespace platform::commdlg;
  open_dialogs().last_error = 0;
  // The chosen path is handed back in lpstrFile, so a request without a buffer is refused before
  // any dialog opens.
  if (request == nullptr || request->lpstrFile == nullptr || request->nMaxFile == 0) {
    open_dialogs().last_error = CDERR_INITIALIZATION;
    return FALSE;
  }
  OpenFileState state;
  state.request = request;
  state.filters = parse_filter_list(request->lpstrFilter);
  // The initial name is read no further than the buffer reaches, terminated or not.
  const std::string initial(request->lpstrFile, strnlen(request->lpstrFile, request->nMaxFile));
  const InitialPlace place =
      initial_place(initial.c_str(), request->lpstrInitialDir, current_directory());
  state.directory = place.directory;
  state.initial_name = place.name;

  DWORD error = run_open_dialog(*request, state);
  if (error == 0 && state.has_choice)
    error = deliver_choice(*request, state.chosen);
  open_dialogs().last_error = error;
  // A path too long for the buffer also ends here, with FNERR_BUFFERTOOSMALL, before the filter
  // index or the current directory is changed.
  if (error != 0 || !state.has_choice)
    return FALSE;
  // Back to counting from 1: filters[2] is reported as 3. A negative index means no file type was
  // selected, and the caller's value is kept.
  if (state.filter_index >= 0)
    request->nFilterIndex = static_cast<DWORD>(state.filter_index + 1);
  // The choice stands even when its directory cannot be entered: the caller has the full path.
  if (!(request->Flags & OFN_NOCHANGEDIR))
    static_cast<void>(enter_directory_of(state.chosen));
  return TRUE;
}

// Reports on the latest GetOpenFileName call, which resets the value at its start; reading it does
// not clear it.
DWORD CommDlgExtendedError() {
  return platform::commdlg::open_dialogs().last_error;
}
