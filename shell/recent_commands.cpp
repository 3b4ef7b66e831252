// The recent-command list: the command box's drop-down items, kept in section "MRUCommands" of
// the settings file under Cmd0 (the latest) to Cmd19.
//
// Several copies of the shell may share the file. Each keeps apart the commands it confirmed
// itself (the first confirmedCount items of its list), and its save puts them before the list
// as the file holds it at that moment, so no copy writes over what another one saved.
#include "settings/settings.h"
#include "shell/shell.h"

#define SEARCH_FROM_START ((WPARAM)-1)

static int confirmedCount;     /* the list's first items, confirmed in this run */
static BOOL launchWaiting;     /* nebbo was started and has not reported yet */
static BOOL storedListUnread;  /* the settings file could not be read when the list was loaded */
static BOOL storedListEmptied; /* "Empty list": the save drops the stored list */

static void FormatKey(char* key, int index) {
  wsprintf(key, INI_KEY_MRU_FORMAT, index);
}

static BOOL IsGoodStart(WPARAM status) {
  return status >= 32 || status == 8 || status == 16;
}

static int ItemCount(HWND hwnd, int controlId) {
  int count = static_cast<int>(SendDlgItemMessage(hwnd, controlId, CB_GETCOUNT, 0, 0));
  return count < 0 ? 0 : count;
}

static BOOL IsListed(HWND hwnd, int controlId, const char* text) {
  return SendDlgItemMessage(hwnd, controlId, CB_FINDSTRINGEXACT, SEARCH_FROM_START,
                            reinterpret_cast<LPARAM>(text)) != CB_ERR;
}

// Appends Cmd0..Cmd19 as the file holds them, skipping empty keys and, with `skipListed`,
// commands the list has already, while the list has room.
static void AddStoredCommands(HWND hwnd, int controlId, BOOL skipListed) {
  char key[MRU_KEY_SIZE];
  char text[INI_VALUE_SIZE];
  for (int i = 0; i < INI_MRU_COUNT && ItemCount(hwnd, controlId) < INI_MRU_COUNT; ++i) {
    FormatKey(key, i);
    if (GetPrivateProfileString(INI_SECTION_MRU, key, INI_DEFAULT_MRU_AT_START, text,
                                INI_VALUE_SIZE, INI_FILE_MRU) > 0 &&
        !(skipListed && IsListed(hwnd, controlId, text))) {
      SendDlgItemMessage(hwnd, controlId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
  }
}

int LoadRecentCommands(HWND hwnd, int controlId) {
  confirmedCount = 0;
  launchWaiting = FALSE;
  storedListEmptied = FALSE;
  storedListUnread = !IsPrivateProfileReadable(INI_FILE_MRU);
  if (storedListUnread) {
    PostMessage(hwnd, WM_LIST_UNREAD, 0, 0);
    return 1;
  }
  AddStoredCommands(hwnd, controlId, FALSE);
  return 1;
}

void ReportUnreadList(HWND hwnd) {
  MessageBox(hwnd,
             "Could not read ini: the recent commands are not shown, and are kept as they are",
             APP_CAPTION, MB_ICONINFORMATION);
}

// The list as the save writes it: the commands confirmed in this run, newest first, then the
// file's list as it is now (read inside the save's batch, so no other writer can change it
// before the write), each command once whatever its case, twenty at most.
static void MergeStoredCommands(HWND hwnd, int controlId) {
  char text[INI_VALUE_SIZE];
  for (int i = ItemCount(hwnd, controlId) - 1; i >= confirmedCount; --i) {
    SendDlgItemMessage(hwnd, controlId, CB_DELETESTRING, static_cast<WPARAM>(i), 0);
  }
  for (int i = 1; i < ItemCount(hwnd, controlId);) {
    text[0] = '\0';
    SendDlgItemMessage(hwnd, controlId, CB_GETLBTEXT, static_cast<WPARAM>(i),
                       reinterpret_cast<LPARAM>(text));
    if (SendDlgItemMessage(hwnd, controlId, CB_FINDSTRINGEXACT, SEARCH_FROM_START,
                           reinterpret_cast<LPARAM>(text)) < i) {
      SendDlgItemMessage(hwnd, controlId, CB_DELETESTRING, static_cast<WPARAM>(i), 0);
    } else {
      ++i;
    }
  }
  if (!storedListEmptied) {
    AddStoredCommands(hwnd, controlId, TRUE);
  }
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

static int WriteRecentCommands(HWND hwnd, int controlId) {
  char key[MRU_KEY_SIZE];
  char text[INI_VALUE_SIZE];
  int count = ItemCount(hwnd, controlId);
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

// The whole list reaches the file in one replacement, or none of it does.
int SaveRecentCommands(HWND hwnd, int controlId) {
  if (!BeginPrivateProfileBatch(INI_FILE_MRU)) {
    return 0;
  }
  MergeStoredCommands(hwnd, controlId);
  int saved = WriteRecentCommands(hwnd, controlId);
  if (!EndPrivateProfileBatch(INI_FILE_MRU, saved)) {
    saved = 0;
  }
  return saved;
}

void NoteLaunchStarted() {
  launchWaiting = TRUE;
}

// Every copy of the shell hears every report; only the one that started a nebbo takes it. A
// status the shell ignores changes nothing: the launch goes on waiting for one it takes.
void RememberCommand(HWND hwnd, WPARAM status) {
  if (!launchWaiting || !IsGoodStart(status)) {
    return;
  }
  launchWaiting = FALSE;
  if (commandText[0] == '\0') {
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
  if (found == CB_ERR || found >= confirmedCount) {
    ++confirmedCount;
  }
  if (confirmedCount > INI_MRU_COUNT) {
    confirmedCount = INI_MRU_COUNT;
  }
}

void EmptyRecentCommands(HWND hwnd) {
  SendDlgItemMessage(hwnd, IDC_COMMAND, CB_RESETCONTENT, 0, 0);
  confirmedCount = 0;
  storedListEmptied = !storedListUnread;
}
