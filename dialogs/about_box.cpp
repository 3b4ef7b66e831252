// The About box: the icon, name, version and credits; OK, Enter or Esc closes it.
#include "dialogs/dialogs.h"

BOOL AboutDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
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
