// KERNEL: settings files, starting programs, procedure instances and modules.
#pragma once

#include "platform/types.h"

// ---- Settings files ("private profiles") -------------------------------------------------------
//
// A bare file name names a file in the Windows directory ($XDG_CONFIG_HOME, else ~/.config),
// found there without regard to case; a new file is created with its name in lower case. A name
// with a directory part is used as it stands. Sections and keys match without regard to ASCII
// case; the first of duplicate sections or keys wins.

// The leading decimal number of the value (leading blanks, one sign), cut to 16 bits; 0 for a
// value that does not start with a number; `defaultValue` when the key or the file is absent.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName);

// Copies the value (or `defaultValue` when the key is absent) into `buffer`, cut to size - 1
// bytes, never inside a UTF-8 sequence, and terminated. Returns the bytes copied.
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR fileName);

// Creates file, section and key as needed and changes nothing else in the file. Non-zero on
// success; 0 when the text would break the file or the file cannot be written.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

// ---- Starting programs
// ----------------------------------------------------------------------------

// Starts the program named by `commandLine` up to its first blank, found through PATH only, with
// everything after that blank, untouched, as its single argument. 33 when it started; 2 not
// found, 5 not permitted, 8 out of memory, 11 not an executable, 0 otherwise.
UINT WinExec(LPCSTR commandLine, UINT show);

// ---- Procedure instances
// --------------------------------------------------------------------------

// A procedure instance stands for a callback in the platform's procedure table; it is what
// GWL_WNDPROC holds and what DialogBox and CallWindowProc take. Null when none can be made.
FARPROC MakeProcInstance(WindowProcedure procedure, HINSTANCE instance);
FARPROC MakeProcInstance(DialogProcedure procedure, HINSTANCE instance);
void FreeProcInstance(FARPROC procedure);

// ---- Show commands
// --------------------------------------------------------------------------------
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOW 5
