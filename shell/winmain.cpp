// Program entry: reads the two preferences and runs the main window until it ends.
//
// The result is the process's exit status: 0 after the main window ran and closed, 1 when it
// could not be prepared, or when a close without a user could not save the list (each said in one
// line on standard error). The classic program returned 1 and
// 0, which on this platform would report every normal close as a failure.
#include "settings/settings.h"
#include "shell/shell.h"

#define NOT_PREPARED_LINE "riveroduzu: the main window could not be prepared\n"

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  FARPROC mainDlgProcInstance = MakeProcInstance(MainDlgProc, hInstance);
  if (!mainDlgProcInstance) {
    OutputDebugString(NOT_PREPARED_LINE);
    return 1;
  }

  statusMessageId = 0;
  commandText[0] = '\0';
  launchLine[0] = '\0';
  unattendedSaveFailed = FALSE;

  use3dControls = GetPrivateProfileInt(INI_SECTION_PREFERENCES, INI_KEY_3D_CONTROLS,
                                       INI_DEFAULT_3D_CONTROLS, INI_FILE);
  if (use3dControls) {
    Ctl3dRegister(hInstance);
    Ctl3dAutoSubclass(hInstance);
  }
  quickLaunch = GetPrivateProfileInt(INI_SECTION_PREFERENCES, INI_KEY_QUICK_LAUNCH,
                                     INI_DEFAULT_QUICK_LAUNCH, INI_FILE);

  int result = DialogBox(hInstance, MAKEINTRESOURCE(IDD_MAIN), nullptr, mainDlgProcInstance);

  FreeProcInstance(mainDlgProcInstance);
  if (use3dControls) {
    Ctl3dUnregister(hInstance);
  }
  if (result == -1) {
    OutputDebugString(NOT_PREPARED_LINE);
    return 1;
  }
  if (unattendedSaveFailed) {
    return 1;
  }
  return 0;
}
