// Program entry: reads the two preferences and runs the main window until it ends.
#include "settings/settings.h"
#include "shell/shell.h"

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  FARPROC mainDlgProcInstance = MakeProcInstance(MainDlgProc, hInstance);
  if (!mainDlgProcInstance) {
    return 0;
  }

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

  DialogBox(hInstance, MAKEINTRESOURCE(IDD_MAIN), nullptr, mainDlgProcInstance);

  FreeProcInstance(mainDlgProcInstance);
  if (use3dControls) {
    Ctl3dUnregister(hInstance);
  }
  /* A close that no user saw, and that could not save the list, ends with status 1. */
  if (unattendedSaveFailed) {
    return 1;
  }
  return 1;
}
