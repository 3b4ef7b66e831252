// Browsing for a program with the open-file dialog; the chosen path fills the command box and,
// with quick launch on, is launched at once.
#include "shell/shell.h"

OPENFILENAME openFileRequest;
char fileTitle[FILE_TITLE_SIZE];

// Pairs of label and pattern, each ended by a NUL. An empty string ends the list, and the
// literal's own terminator supplies it.
static const char kExecutableFilter[] =
    "Executables\0*.exe;*.com;*.pif\0"
    "All Files\0*.*\0";

// Resets the shared request before each browse. The two buffer pointers stay null until
// RunOpenFileDialog sets them, so this must run first.
void PrepareOpenFileName(HWND hwnd) {
  openFileRequest.lStructSize = 72;
  openFileRequest.hwndOwner = hwnd;
  openFileRequest.hInstance = HINSTANCE();
  openFileRequest.lpstrFilter = kExecutableFilter;
  openFileRequest.lpstrCustomFilter = nullptr;
  openFileRequest.nMaxCustFilter = 0;
  openFileRequest.nFilterIndex = 0;
  openFileRequest.lpstrFile = nullptr;
  // The limit is fixed here, so the buffer later given to RunOpenFileDialog must hold at least
  // COMMAND_TEXT_SIZE characters.
  openFileRequest.nMaxFile = COMMAND_TEXT_SIZE;
  openFileRequest.lpstrFileTitle = nullptr;
  openFileRequest.nMaxFileTitle = sizeof(fileTitle);
  openFileRequest.lpstrInitialDir = nullptr;
  openFileRequest.lpstrTitle = "Browse";
  openFileRequest.Flags = 0;
  openFileRequest.nFileOffset = 0;
  openFileRequest.nFileExtension = 0;
  openFileRequest.lpstrDefExt = "exe";
  openFileRequest.lCustData = 0;
  openFileRequest.lpfnHook = FARPROC();
  openFileRequest.lpTemplateName = nullptr;
}

BOOL RunOpenFileDialog(HWND hwnd, LPSTR fileBuffer, LPSTR titleBuffer) {
  openFileRequest.hwndOwner = hwnd;
  openFileRequest.lpstrFile = fileBuffer;
  openFileRequest.lpstrFileTitle = titleBuffer;
  openFileRequest.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
  return GetOpenFileName(&openFileRequest);
}

void BrowseForProgram(HWND hwnd) {
  PrepareOpenFileName(hwnd);
  if (!RunOpenFileDialog(hwnd, commandText, fileTitle)) {
    // Only the shared buffer is cleared; the command box keeps its text, as WM_SETTEXT is not
    // reached.
    commandText[0] = '\0';
    return;
  }
  SendDlgItemMessage(hwnd, IDC_COMMAND, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(commandText));
  if (quickLaunch) {
    // IDOK leads through MainDlgProc to LaunchCommand, which reads the command back from the box,
    // so the text must be set before this.
    SendMessage(hwnd, WM_COMMAND, IDOK, 0);
  }
}
