/* resources.h: the shell's linked-in resources, gathered into its module definition. */
#pragma once

#include "platform/win16.h"

extern const win16::DialogTemplate kShellDialogs[3];
