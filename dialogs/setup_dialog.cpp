// The setup dialog: NEBBO's startup size and mouse options and the shell's two preferences, read
// from and written to the settings file. The size fields accept no letters (SizeEditProc).
#include <cstring>

#include "dialogs/dialogs.h"
#include "settings/settings.h"
#include "shell/shell.h"

// Slot 0 belongs to IDC_SIZE_X and slot 1 to IDC_SIZE_Y. The slots are filled while the fields are
// subclassed and emptied again by RestoreSizeFields.
FARPROC oldSizeEditProcs[2];
static FARPROC sizeEditProcInstance;

static HINSTANCE InstanceOf(HWND hwnd) {
  return HINSTANCE(GetWindowWord(hwnd, GWW_HINSTANCE));
}

// Changes only whether the controls can be used. A radio mark stays on a disabled button, so
// MaximizeText still finds it when the settings are saved.
void EnableRightButtonGroup(HWND hwnd, BOOL enable) {
  EnableWindow(GetDlgItem(hwnd, -1), enable);
  EnableWindow(GetDlgItem(hwnd, IDC_MAXIMIZE), enable);
  EnableWindow(GetDlgItem(hwnd, IDC_DEFAULT_SIZE), enable);
}

// Any stored value but 0 marks IDC_MAXIMIZE; the other button of the pair is cleared by the same
// call.
static void CheckRadioButtonsFromFile(HWND hwnd) {
  UINT maximize = GetPrivateProfileInt(INI_SECTION_RIGHT_BUTTON, INI_KEY_MAXIMIZE,
                                       INI_DEFAULT_MAXIMIZE, INI_FILE);
  CheckRadioButton(hwnd, IDC_MAXIMIZE, IDC_DEFAULT_SIZE,
                   maximize ? IDC_MAXIMIZE : IDC_DEFAULT_SIZE);
}

// Relies on IDC_SIZE_Y being IDC_SIZE_X + 1: i = 0 gives 1002 and i = 1 gives 1003. SetWindowLong
// returns the procedure it replaces, which SizeEditProc needs to pass messages on.
static void SubclassSizeFields(HWND hwnd) {
  for (int i = 0; i < 2; ++i) {
    oldSizeEditProcs[i] = FARPROC(
        SetWindowLong(GetDlgItem(hwnd, IDC_SIZE_X + i), GWL_WNDPROC, LONG(sizeEditProcInstance)));
  }
}

static void RestoreSizeFields(HWND hwnd) {
  // Without an instance the fields were never subclassed, and the empty slots must not be
  // installed as their procedures.
  if (!sizeEditProcInstance) {
    return;
  }
  for (int i = 0; i < 2; ++i) {
    SetWindowLong(GetDlgItem(hwnd, IDC_SIZE_X + i), GWL_WNDPROC, LONG(oldSizeEditProcs[i]));
    oldSizeEditProcs[i] = FARPROC();
  }
  // The instance may go only once neither field points to it any more.
  FreeProcInstance(sizeEditProcInstance);
  sizeEditProcInstance = FARPROC();
}

static BOOL OnInitDialog(HWND hwnd) {
  sizeEditProcInstance = MakeProcInstance(SizeEditProc, InstanceOf(hwnd));
  if (!sizeEditProcInstance) {
    return FALSE;
  }
  SubclassSizeFields(hwnd);
  // The limit holds for typing, not for text set by the program, so a longer stored size still
  // appears whole and is left for OnOk to refuse.
  SendDlgItemMessage(hwnd, IDC_SIZE_X, EM_LIMITTEXT, SIZE_TEXT_LIMIT, 0);
  SendDlgItemMessage(hwnd, IDC_SIZE_Y, EM_LIMITTEXT, SIZE_TEXT_LIMIT, 0);

  SetDlgItemInt(hwnd, IDC_SIZE_X,
                GetPrivateProfileInt(INI_SECTION_DIMENSIONS, INI_KEY_STARTUP_SIZE_X,
                                     INI_DEFAULT_STARTUP_SIZE_X, INI_FILE),
                FALSE);
  SetDlgItemInt(hwnd, IDC_SIZE_Y,
                GetPrivateProfileInt(INI_SECTION_DIMENSIONS, INI_KEY_STARTUP_SIZE_Y,
                                     INI_DEFAULT_STARTUP_SIZE_Y, INI_FILE),
                FALSE);

  if (GetPrivateProfileInt(INI_SECTION_MOUSETYPE_READ, INI_KEY_THREE_BUTTON_MOUSE,
                           INI_DEFAULT_THREE_BUTTON_MOUSE, INI_FILE)) {
    CheckDlgButton(hwnd, IDC_THREE_BUTTON, BST_CHECKED);
    // Neither radio button is marked on this path, which is the case MaximizeText answers from the
    // file.
    EnableRightButtonGroup(hwnd, FALSE);
  } else {
    CheckRadioButtonsFromFile(hwnd);
  }

  if (GetPrivateProfileInt(INI_SECTION_PREFERENCES, INI_KEY_3D_CONTROLS, INI_DEFAULT_3D_CONTROLS,
                           INI_FILE)) {
    CheckDlgButton(hwnd, IDC_USE_CTL3D, BST_CHECKED);
  }
  if (GetPrivateProfileInt(INI_SECTION_PREFERENCES, INI_KEY_QUICK_LAUNCH, INI_DEFAULT_QUICK_LAUNCH,
                           INI_FILE)) {
    CheckDlgButton(hwnd, IDC_QUICK_LAUNCH, BST_CHECKED);
  }
  return TRUE;
}

static void OnThreeButtonClicked(HWND hwnd) {
  if (IsDlgButtonChecked(hwnd, IDC_THREE_BUTTON)) {
    EnableRightButtonGroup(hwnd, FALSE);
  } else {
    EnableRightButtonGroup(hwnd, TRUE);
    // The marks come from the file again, so a choice made in this dialog but not yet saved is
    // replaced by the stored one.
    CheckRadioButtonsFromFile(hwnd);
  }
}

static LPCSTR FlagText(HWND hwnd, int id) {
  return IsDlgButtonChecked(hwnd, id) ? "1" : "0";
}

// "Maximize" from the radio buttons; when neither is marked (the three-button box was on when
// the dialog opened) the stored choice is kept as it is.
static void MaximizeText(HWND hwnd, char* text) {
  if (IsDlgButtonChecked(hwnd, IDC_MAXIMIZE)) {
    std::strcpy(text, "1");
  } else if (IsDlgButtonChecked(hwnd, IDC_DEFAULT_SIZE)) {
    std::strcpy(text, "0");
  } else {
    // A missing key gives "1". The caller's buffer must hold INI_VALUE_SIZE characters.
    GetPrivateProfileString(INI_SECTION_RIGHT_BUTTON, INI_KEY_MAXIMIZE, "1", text, INI_VALUE_SIZE,
                            INI_FILE);
  }
}

// The writes stop at the first that fails and the result is then FALSE; values written before it
// stay in the file.
static BOOL WriteSettings(HWND hwnd, LPCSTR xText, LPCSTR yText) {
  char maximize[INI_VALUE_SIZE];
  MaximizeText(hwnd, maximize);
  return WritePrivateProfileString(INI_SECTION_DIMENSIONS, INI_KEY_STARTUP_SIZE_X, xText,
                                   INI_FILE) &&
         WritePrivateProfileString(INI_SECTION_DIMENSIONS, INI_KEY_STARTUP_SIZE_Y, yText,
                                   INI_FILE) &&
         WritePrivateProfileString(INI_SECTION_MOUSETYPE_WRITE, INI_KEY_THREE_BUTTON_MOUSE,
                                   FlagText(hwnd, IDC_THREE_BUTTON), INI_FILE) &&
         WritePrivateProfileString(INI_SECTION_PREFERENCES, INI_KEY_3D_CONTROLS,
                                   FlagText(hwnd, IDC_USE_CTL3D), INI_FILE) &&
         WritePrivateProfileString(INI_SECTION_PREFERENCES, INI_KEY_QUICK_LAUNCH,
                                   FlagText(hwnd, IDC_QUICK_LAUNCH), INI_FILE) &&
         WritePrivateProfileString(INI_SECTION_RIGHT_BUTTON, INI_KEY_MAXIMIZE, maximize, INI_FILE);
}

static void OnOk(HWND hwnd) {
  // The whole texts are checked, so that a stored five-digit size is refused rather than cut.
  char xWhole[INI_VALUE_SIZE];
  char yWhole[INI_VALUE_SIZE];
  SendDlgItemMessage(hwnd, IDC_SIZE_X, WM_GETTEXT, sizeof(xWhole),
                     reinterpret_cast<LPARAM>(xWhole));
  SendDlgItemMessage(hwnd, IDC_SIZE_Y, WM_GETTEXT, sizeof(yWhole),
                     reinterpret_cast<LPARAM>(yWhole));

  int r = ValidateStartupSize(xWhole, yWhole);
  if (r != -1) {
    MessageBox(hwnd, "Invalid size!", APP_CAPTION, MB_ICONINFORMATION);
    // r is 0 for X or 1 for Y and so serves as the offset of the field: a bad Y gives 1002 + 1 =
    // 1003, IDC_SIZE_Y.
    SetFocus(GetDlgItem(hwnd, IDC_SIZE_X + r));
    // The low word is the start and the high word the end of the selection, so 0 to 0xFFFF marks
    // the whole text for retyping.
    SendDlgItemMessage(hwnd, IDC_SIZE_X + r, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    return;
  }

  char xText[SIZE_TEXT_SIZE];
  char yText[SIZE_TEXT_SIZE];
  // Both texts have passed the length check by now, so four characters and the terminator hold
  // them uncut.
  SendDlgItemMessage(hwnd, IDC_SIZE_X, WM_GETTEXT, SIZE_TEXT_SIZE, reinterpret_cast<LPARAM>(xText));
  SendDlgItemMessage(hwnd, IDC_SIZE_Y, WM_GETTEXT, SIZE_TEXT_SIZE, reinterpret_cast<LPARAM>(yText));
  if (!WriteSettings(hwnd, xText, yText)) {
    MessageBox(hwnd, "Could not write ini", APP_CAPTION, MB_ICONINFORMATION);
    return;
  }

  // Brought to 0 or 1 for the comparison with use3dControls. The running value is not changed
  // here, hence the message about a restart.
  int use3dChecked = IsDlgButtonChecked(hwnd, IDC_USE_CTL3D) ? 1 : 0;
  if (use3dChecked != use3dControls) {
    MessageBox(hwnd, "Restart RiverOduzu to see changes!", APP_CAPTION, MB_ICONINFORMATION);
  }
  EndDialog(hwnd, 0);
}

static BOOL OnCommand(HWND hwnd, WPARAM id) {
  switch (id) {
    case IDC_THREE_BUTTON:
      OnThreeButtonClicked(hwnd);
      return TRUE;
    case IDC_QUICK_LAUNCH:
      // The running shell follows the box at the click; the file gets the value only through
      // WriteSettings on OK.
      quickLaunch = IsDlgButtonChecked(hwnd, IDC_QUICK_LAUNCH);
      return TRUE;
    case IDCANCEL:
      EndDialog(hwnd, 0);
      return TRUE;
    case IDOK:
      OnOk(hwnd);
      return TRUE;
  }
  return FALSE;
}

BOOL SetupDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return OnInitDialog(hwnd);
    case WM_COMMAND:
      return OnCommand(hwnd, wParam);
    case WM_DESTROY:
      RestoreSizeFields(hwnd);
      // FALSE leaves the message to the default handling as well.
      return FALSE;
  }
  return FALSE;
}

// Leading blanks and tabs, one optional sign, then digits up to the first other character; no
// digits read as 0. The value is kept as the 16-bit integer the comparisons use.
static short ReadSize(LPCSTR text) {
  while (*text == ' ' || *text == '\t') {
    ++text;
  }
  int sign = 1;
  if (*text == '+' || *text == '-') {
    sign = (*text == '-') ? -1 : 1;
    ++text;
  }
  int value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    // The mask wraps the value at 16 bits after each digit, which also keeps long texts from
    // overflowing the int: "70000" becomes 70000 - 65536 = 4464.
    value = (value * 10 + (*text - '0')) & 0xFFFF;
  }
  // Values from 32768 up turn negative here: "40000" gives -25536.
  return static_cast<short>(sign * value);
}

// Counts every character, blanks and sign included: "1024" fits, but "+1024" does not, though
// ReadSize gives 1024 for both.
static BOOL FitsSizeField(LPCSTR text) {
  return std::strlen(text) <= SIZE_TEXT_LIMIT;
}

// Both limits are exclusive: on a screen 640 wide, 639 can pass and 640 is refused. X is judged
// first, so two bad sizes give 0.
int ValidateStartupSize(LPCSTR xText, LPCSTR yText) {
  short x = ReadSize(xText);
  if (!FitsSizeField(xText) || x >= GetSystemMetrics(SM_CXSCREEN) ||
      x <= GetSystemMetrics(SM_CXMIN)) {
    return 0;
  }
  short y = ReadSize(yText);
  if (FitsSizeField(yText) && y < GetSystemMetrics(SM_CYSCREEN) && y > GetSystemMetrics(SM_CYMIN)) {
    return -1;
  }
  return 1;
}

LRESULT SizeEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  int slot = GetWindowWord(hwnd, GWW_ID) - IDC_SIZE_X;
  // Only the two size fields have a saved procedure; any other id would index outside the array.
  if (slot < 0 || slot > 1) {
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  // 0x39 is the character 9, so letters are dropped while digits, Backspace, the arrow keys,
  // blanks and signs pass; ReadSize deals with the last two.
  if ((message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR) && wParam > 0x39) {
    // One key press can bring all three messages; sounding only for the character avoids a beep
    // for each.
    if (message == WM_CHAR) {
      MessageBeep(MB_ICONASTERISK);
    }
    return 0;
  }
  return CallWindowProc(oldSizeEditProcs[slot], hwnd, message, wParam, lParam);
}
