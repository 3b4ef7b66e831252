// The three-dimensional look for a program's dialogs.
#pragma once

#include "platform/types.h"

// Registering and auto-subclassing switch this program's dialogs and their controls to the grey
// 3D look; unregistering switches them back to the flat look.
BOOL Ctl3dRegister(HINSTANCE instance);
BOOL Ctl3dAutoSubclass(HINSTANCE instance);
BOOL Ctl3dUnregister(HINSTANCE instance);
