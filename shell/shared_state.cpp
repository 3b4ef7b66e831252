// The shell's module-level state, shared by its parts (see shell.h).
#include "shell/shell.h"

char commandText[COMMAND_TEXT_SIZE];
char launchLine[LAUNCH_LINE_SIZE];
int use3dControls;
int quickLaunch;
UINT statusMessageId;
BOOL unattendedSaveFailed;
