// The classic desktop API as this platform provides it, with the platform's own extensions
// (extensions.h): the one header a program includes.
#pragma once

#include "platform/accessibility.h"
#include "platform/autocomplete.h"
#include "platform/commdlg.h"
#include "platform/ctl3d.h"
#include "platform/extensions.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/messages.h"
#include "platform/module.h"
#include "platform/registered_messages.h"
#include "platform/styles.h"
#include "platform/types.h"
#include "platform/user.h"
