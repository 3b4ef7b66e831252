// KERNEL: settings files, starting programs, procedure instances and modules.
#pragma once

#include "platform/types.h"

// ---- Settings files ("private profiles") -------------------------------------------------------
//
// A bare file name names a file in the Windows directory ($XDG_CONFIG_HOME when it is an absolute
// path, else ~/.config; created when missing), never the current directory, and is matched there
// without regard to case, so "nebbo.ini" and "NEBBO.INI" reach one file; a new file is created
// with its name in lower case. A name with a directory part is used as it stands.
//
// The file is lines of "[section]" headers and "key=value" entries, each ended by LF, CRLF or a
// lone CR. Sections and keys match without regard to ASCII case; the first of duplicate sections
// or keys wins; entries before the first header belong to no section; a header without its ']'
// ends at the line's end; "[]" is the section "" and "=value" the key ""; ';' starts a comment
// only as the first non-blank character of a line; lines of any other form are kept and ignored.
// Names and values in the file are read with the blanks (spaces, tabs) around them trimmed, and a
// value loses one matching pair of surrounding quotes (" or '). A caller's section and key names
// lose their spaces at either end and nothing else: a name holding a tab, vertical tab, CR or LF
// matches nothing. A parsed file is kept and read again only when it changes on disk.

// The leading decimal number of the value (blanks before it and one sign allowed), kept to its
// low 16 bits, so that -1 reads as 65535; 0 for a value that does not start with a number;
// `defaultValue`, likewise kept to 16 bits, when the file, the section or the key is absent.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName);

// Copies the value, or `defaultValue` without its trailing spaces (null counts as "") when the
// file, the section or the key is absent or the file cannot be read, into `buffer`, cut to size - 1
// bytes, never inside a UTF-8 sequence, and terminated. Returns the bytes copied, without the
// terminator: 0 and an empty buffer for a key whose value is empty. Writes nothing and returns 0
// when `buffer` is null or `size` is 0 or less.
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR fileName);

// Gives `key` in `section` the text `value`, creating the file (mode 0600, whatever the umask),
// the section (at the end of the file, with no blank line before it) and the key (after the last
// entry of its section) as needed; every other byte of the file stays as it was, and new lines
// end as the file's first line does (CRLF, or else LF). A value with blanks at
// either end, or wrapped in a matching pair of quotes, is stored inside double quotes, so every
// value reads back exactly. The file is replaced in one atomic step under an advisory lock, so
// readers and other writers, in any process, see the old file or the new one; a symbolic link is
// followed and its target replaced, keeping its mode.
// The new file is flushed to disk before it replaces the old one. Inside a batch (extensions.h)
// the write changes the batch's copy instead.
// Returns non-zero on success. Returns 0, and leaves the file as it was, when an argument is null,
// when the text would break the file or could never be read back (CR, LF or NUL anywhere; a tab
// or vertical tab in a name; ']' in the section; '=' in the key or '[' or ';' at its start), or
// when the file cannot be written.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

// ---- Starting programs
// ----------------------------------------------------------------------------

// Starts the program named by `commandLine` up to its first blank, found through PATH only, with
// everything after that blank, untouched, as its single argument. 33 when it started; 2 not
// found, 5 not permitted, 8 out of memory, 11 not an executable, 0 otherwise.
UINT WinExec(LPCSTR commandLine, UINT show);

// ---- Debugging output
// -----------------------------------------------------------------------------

// Writes `text` to the program's standard error as it stands (the classic desktop's debugger
// output); nothing for null.
void OutputDebugString(LPCSTR text);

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
