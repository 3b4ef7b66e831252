/* nebbo_window.h: the sample target application, apart from its entry point.
 *
 * It reads its four options from nebbo.ini, opens a window of the configured startup size that
 * shows the command it was given and those options, and reports a good start to the shell by
 * broadcasting the registered "NebboMessage" with status 32. A right click applies the
 * right-button choice: a window filling the screen, or the startup size.
 */
#pragma once

#include "platform/win16.h"

#define NEBBO_GOOD_START 32

/* Runs the window until it is closed; the result is the exit status. */
int NebboMain(HINSTANCE hInstance, LPSTR lpCmdLine, int nCmdShow);
const win16::ModuleDefinition& NebboModule();
