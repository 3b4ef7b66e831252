// The classic desktop API as this platform provides it: the one header a program includes.
#pragma once

#include "platform/types.h"
#include "platform/kernel.h"
#include "platform/module.h"
#include "platform/registered_messages.h"
