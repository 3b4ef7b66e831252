// The About box: the icon, name, version and credits; OK, Enter or Esc closes it.
#include "dialogs/dialogs.h"

#define CREDITS_FORMAT                                                                       \
  "A small companion window that starts the NEBBO application and keeps its settings in "    \
  "nebbo.ini.\n\n"                                                                           \
  "Written as a classic desktop program on its own small platform layer, with FreeType and " \
  "fontconfig for its text; its windows are shown here on %s."

/* The credits name the window system that this copy really runs on. */
static void ShowCredits(HWND hwnd) {
  char windowSystem[32];
  char credits[CREDITS_SIZE];
  GetWindowSystemName(windowSystem, sizeof windowSystem);
  wsprintf(credits, CREDITS_FORMAT, windowSystem);
  SetDlgItemText(hwnd, IDC_ABOUT_CREDITS, credits);
}

BOOL AboutDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      ShowCredits(hwnd);
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK || wParam == IDCANCEL) {
        EndDialog(hwnd, 0);
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}
