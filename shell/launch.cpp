// Launching a command: "nebbo", a blank and the command box's text, or closing on "exit".
#include <cstring>

#include "shell/shell.h"

void LaunchCommand(HWND hwnd) {
  SendDlgItemMessage(hwnd, IDC_COMMAND, WM_GETTEXT, COMMAND_READ_LIMIT,
                     reinterpret_cast<LPARAM>(commandText));
  wsprintf(launchLine, "%s %s", "nebbo", commandText);

  if (std::strcmp(commandText, "exit") == 0) {
    EndDialog(hwnd, IDOK);
    return;
  }
  if (WinExec(launchLine, SW_SHOW) < 32) {
    MessageBox(hwnd, "Could not launch Nebbo", APP_CAPTION, MB_ICONINFORMATION);
    return;
  }
  NoteLaunchStarted();
}
