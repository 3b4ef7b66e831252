// The main window: a modal dialog with the command box, two picture buttons and four extra
// system-menu commands. MainDlgProc prepares it and routes every event to the part that
// handles it; CommandEditProc subclasses the command box's edit field.
#include "dialogs/dialogs.h"
#include "settings/settings.h"
#include "shell/shell.h"

static HMENU systemMenu;
static FARPROC oldCommandEditProc;
static FARPROC commandEditProcInstance;
static HWND commandEdit;
static FARPROC dialogProcInstance; /* the setup or About box procedure while it runs */

static HINSTANCE InstanceOf(HWND hwnd) {
  return HINSTANCE(GetWindowWord(hwnd, GWW_HINSTANCE));
}

static void SubclassCommandEdit(HWND hwnd) {
  commandEditProcInstance = MakeProcInstance(CommandEditProc, InstanceOf(hwnd));
  if (!commandEditProcInstance) {
    return;
  }
  commandEdit = GetWindow(GetDlgItem(hwnd, IDC_COMMAND), GW_CHILD);
  oldCommandEditProc =
      FARPROC(SetWindowLong(commandEdit, GWL_WNDPROC, LONG(commandEditProcInstance)));
}

static void RestoreCommandEdit() {
  if (!commandEditProcInstance) {
    return;
  }
  FARPROC instance = FARPROC(SetWindowLong(commandEdit, GWL_WNDPROC, LONG(oldCommandEditProc)));
  FreeProcInstance(instance);
  commandEditProcInstance = FARPROC();
  oldCommandEditProc = FARPROC();
  commandEdit = HWND();
}

static void AddSystemMenuCommands(HWND hwnd) {
  systemMenu = GetSystemMenu(hwnd, FALSE);
  AppendMenu(systemMenu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(systemMenu, MF_STRING, IDM_BROWSE, "Browse...");
  AppendMenu(systemMenu, MF_STRING, IDM_SETUP, "Setup Nebbo...");
  AppendMenu(systemMenu, MF_STRING, IDM_ABOUT, "About RiverOduzu...");
  AppendMenu(systemMenu, MF_STRING, IDM_EMPTY_LIST, "Empty list");
}

/* Suggestions from the recent list and the file system while typing, unless switched off. */
static void EnableCommandCompletion(HWND hwnd) {
  if (GetPrivateProfileInt(INI_SECTION_PREFERENCES, INI_KEY_AUTO_COMPLETE,
                           INI_DEFAULT_AUTO_COMPLETE, INI_FILE)) {
    EnableAutoComplete(GetDlgItem(hwnd, IDC_COMMAND), ACO_RECENTLIST | ACO_FILESYSTEM);
  }
}

static BOOL OnInitDialog(HWND hwnd) {
  SubclassCommandEdit(hwnd);
  EnableCommandCompletion(hwnd);
  SetClassWord(hwnd, GCW_HICON, WORD(LoadIcon(InstanceOf(hwnd), MAKEINTRESOURCE(IDI_SHELL))));
  statusMessageId = RegisterWindowMessage("NebboMessage");
  if (!statusMessageId) {
    /* No report could ever reach the window, so no start would be remembered: end before the
       list is loaded, which leaves the stored list as it is. The platform has said why. */
    EndDialog(hwnd, -1);
    return TRUE;
  }
  AddSystemMenuCommands(hwnd);
  LoadRecentCommands(hwnd, IDC_COMMAND);
  CreatePictureButtons(hwnd);
  PlacePictureButtons(hwnd);
  return TRUE;
}

static void RunModalBox(HWND hwnd, int templateId, DialogProcedure procedure) {
  dialogProcInstance = MakeProcInstance(procedure, InstanceOf(hwnd));
  if (!dialogProcInstance) {
    return;
  }
  int result = DialogBox(InstanceOf(hwnd), MAKEINTRESOURCE(templateId), hwnd, dialogProcInstance);
  if (result == -1) {
    MessageBox(hwnd, "Couldn't create dialog!", "Shit!!!", MB_ICONINFORMATION);
  }
  FreeProcInstance(dialogProcInstance);
  dialogProcInstance = FARPROC();
}

static void OnCommand(HWND hwnd, WPARAM id, LPARAM lParam) {
  switch (id) {
    case IDC_BROWSE_BUTTON:
      SetFocus(hwnd);
      SendMessage(hwnd, WM_SYSCOMMAND, IDM_BROWSE_BUTTON, lParam);
      break;
    case IDC_LAUNCH_BUTTON:
      SetFocus(hwnd);
      LaunchCommand(hwnd);
      break;
    case IDOK:
      LaunchCommand(hwnd);
      break;
  }
}

static void OnSysCommand(HWND hwnd, WPARAM command) {
  switch (command) {
    case IDM_BROWSE:
    case IDM_BROWSE_BUTTON:
      BrowseForProgram(hwnd);
      break;
    case IDM_ABOUT:
      RunModalBox(hwnd, IDD_ABOUT, AboutDlgProc);
      break;
    case IDM_EMPTY_LIST:
      EmptyRecentCommands(hwnd);
      break;
    case IDM_SETUP:
      RunModalBox(hwnd, IDD_SETUP, SetupDlgProc);
      break;
    case SC_CLOSE:
      EndDialog(hwnd, SC_CLOSE);
      break;
  }
}

/* Nobody is there to answer a box when a signal or the session's end closes the window. */
#define SAVE_FAILED_LINE "riveroduzu: Could not write ini\n"

static void ReportSaveFailure(HWND hwnd) {
  if (IsQuitUnattended()) {
    OutputDebugString(SAVE_FAILED_LINE);
    unattendedSaveFailed = TRUE;
    return;
  }
  MessageBox(hwnd, "Could not write ini", APP_CAPTION, MB_ICONINFORMATION);
}

static void OnDestroy(HWND hwnd) {
  if (statusMessageId && !SaveRecentCommands(hwnd, IDC_COMMAND)) {
    ReportSaveFailure(hwnd);
  }
  RestoreCommandEdit();
}

BOOL MainDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return OnInitDialog(hwnd);
    case WM_COMMAND:
      OnCommand(hwnd, wParam, lParam);
      return FALSE;
    case WM_SYSCOMMAND:
      OnSysCommand(hwnd, wParam);
      return FALSE;
    case WM_DRAWITEM:
      return DrawPictureButton(hwnd, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_DESTROY:
      OnDestroy(hwnd);
      return FALSE;
    case WM_LIST_UNREAD:
      ReportUnreadList(hwnd);
      return FALSE;
  }
  if (statusMessageId != 0 && message == statusMessageId) {
    RememberCommand(hwnd, wParam);
  }
  return FALSE;
}

LRESULT CommandEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR) {
    SendMessage(GetParent(GetParent(hwnd)), message, wParam, lParam);
  }
  return CallWindowProc(oldCommandEditProc, hwnd, message, wParam, lParam);
}
