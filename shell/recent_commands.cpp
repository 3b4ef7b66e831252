// The recent-command list: the command box's drop-down items, kept in section "MRUCommands" of
// the settings file under Cmd0 (the latest) to Cmd19.
#include "settings/settings.h"
#include "shell/shell.h"

static void FormatKey(char* key, int index) {
  wsprintf(key, INI_KEY_MRU_FORMAT, index);
}

static BOOL IsGoodStart(WPARAM status) {
  return status >= 32 || status == 8 || status == 16;
}

int LoadRecentCommands(HWND hwnd, int controlId) {
  char key[MRU_KEY_SIZE];
  char text[INI_VALUE_SIZE];
  for (int i = 0; i < INI_MRU_COUNT; ++i) {
    FormatKey(key, i);
    if (GetPrivateProfileString(INI_SECTION_MRU, key, INI_DEFAULT_MRU_AT_START, text,
                                INI_VALUE_SIZE, INI_FILE_MRU) > 0) {
      SendDlgItemMessage(hwnd, controlId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
  }
  return 1;
}

// Blanks every key from `first` up to and including Cmd20 that holds text. Absent keys stay
// absent and empty ones are left alone.
static int BlankStaleKeys(int first) {
  char key[MRU_KEY_SIZE];
  char text[INI_VALUE_SIZE];
  for (int i = first; i <= INI_MRU_BLANK_INDEX; ++i) {
    FormatKey(key, i);
    if (GetPrivateProfileString(INI_SECTION_MRU, key, "", text, INI_VALUE_SIZE, INI_FILE_MRU) ==
        0) {
      continue;
    }
    if (!WritePrivateProfileString(INI_SECTION_MRU, key, "", INI_FILE_MRU)) {
      return 0;
    }
  }
  return 1;
}

int SaveRecentCommands(HWND hwnd, int controlId) {
  char key[MRU_KEY_SIZE];
  char text[INI_VALUE_SIZE];
  int count = static_cast<int>(SendDlgItemMessage(hwnd, controlId, CB_GETCOUNT, 0, 0));
  if (count < 0) {
    count = 0;
  }
  for (int i = 0; i < count; ++i) {
    text[0] = '\0';
    SendDlgItemMessage(hwnd, controlId, CB_GETLBTEXT, static_cast<WPARAM>(i),
                       reinterpret_cast<LPARAM>(text));
    FormatKey(key, i);
    if (!WritePrivateProfileString(INI_SECTION_MRU, key, text, INI_FILE_MRU)) {
      return 0;
    }
  }
  return BlankStaleKeys(count);
}

void RememberCommand(HWND hwnd, WPARAM status) {
  if (!IsGoodStart(status)) {
    return;
  }
  LPARAM command = reinterpret_cast<LPARAM>(commandText);
  int found =
      static_cast<int>(SendDlgItemMessage(hwnd, IDC_COMMAND, CB_FINDSTRINGEXACT, 0, command));
  SendDlgItemMessage(hwnd, IDC_COMMAND, CB_INSERTSTRING, 0, command);
  if (found != CB_ERR) {
    SendDlgItemMessage(hwnd, IDC_COMMAND, CB_DELETESTRING, static_cast<WPARAM>(found + 1), 0);
  }
  SendDlgItemMessage(hwnd, IDC_COMMAND, CB_DELETESTRING, INI_MRU_COUNT, 0);
}

void EmptyRecentCommands(HWND hwnd) {
  SendDlgItemMessage(hwnd, IDC_COMMAND, CB_RESETCONTENT, 0, 0);
}
