// Beyond the classic API: what a screen reader calls a window that shows no text of its own.
#pragma once

#include "platform/types.h"

// Names a window for screen readers, for a control whose face is a picture (an owner-drawn
// button). Its window text, which the program may use otherwise, stays as it is.
void SetWindowAccessibleName(HWND hwnd, LPCSTR name);
