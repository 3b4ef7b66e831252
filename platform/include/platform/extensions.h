// The platform's own calls beyond the classic desktop API, for what a program on Linux needs and
// the classic desktop did not offer. Each is named and documented in the classic manner.
#pragma once

#include "platform/types.h"

// ---- Settings files ----------------------------------------------------------------------------

// Reads the settings file `fileName` now (as the profile functions name it), so that the reads
// that follow see it as it is. FALSE when the file is there but cannot be read (no permission, too
// many open files, an I/O error): every read then gives its default. TRUE when it was read, and
// when there is no such file.
BOOL IsPrivateProfileReadable(LPCSTR fileName);

// Opens a batch of writes to the settings file `fileName`: until EndPrivateProfileBatch, every
// WritePrivateProfileString to that file changes a copy of it taken now, and every read of it sees
// that copy. The file stays locked against other writers (in any process) meanwhile, so nothing
// they write is lost or overwritten. FALSE, and no batch, when the file cannot be locked for
// writing (the same failures that make a write fail) or a batch is open already.
BOOL BeginPrivateProfileBatch(LPCSTR fileName);

// Ends the batch on `fileName`. With `commit` non-zero the batch's copy replaces the file in one
// atomic step, as a single write does: a crash, a kill, a full disk or a size limit leaves the
// file as it was before the batch or with every write of the batch. With `commit` zero the
// batch's writes are dropped. Returns non-zero on success; 0 when the file could not be written
// (it is then as it was) or no batch is open on that file.
BOOL EndPrivateProfileBatch(LPCSTR fileName, BOOL commit);

// ---- Ends without a user -----------------------------------------------------------------------

// TRUE once the program has been asked to end by something other than its user: a signal
// (SIGTERM, SIGHUP, SIGINT), the end of the desktop session, or the loss of the display. Its
// windows are then closed as Close would close them, and nobody is there to answer a message box:
// a program says what went wrong on standard error instead (OutputDebugString).
BOOL IsQuitUnattended();

// ---- The window system -------------------------------------------------------------------------

// Copies the name of the window system that shows the program's windows, as a person knows it
// ("X11", "Wayland"; "headless" in tests), into `buffer` of `size` bytes, cut to fit with its
// terminator. Returns the number of characters copied, without the terminator.
int GetWindowSystemName(LPSTR buffer, int size);
