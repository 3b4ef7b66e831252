// Registered window messages: message numbers that the user's programs agree on by name.
#pragma once

#include "platform/types.h"

// The message number for `name`, in 0xC000..0xFFFF: the same in every process of the user that
// registers the same name, without regard to ASCII case, and different for different names. 0 for
// a null or empty name, a name longer than 255 bytes or holding a line break, when all 16384
// numbers are taken, or when the shared table in the runtime directory cannot be used.
UINT RegisterWindowMessage(LPCSTR name);
