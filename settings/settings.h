/* settings.h: the settings file "nebbo.ini" as the shell keeps it.
 *
 * Every file name, section, key and default that the shell reads or writes stands here, once.
 * The target application NEBBO reads the same file, so these names are shared with it.
 * Section and key names match without regard to case, as do file names.
 */
#pragma once

#include "platform/win16.h"

/* ---- File ---------------------------------------------------------------------------------- */
#define INI_FILE "nebbo.ini"     /* in the Windows directory */
#define INI_FILE_MRU "NEBBO.INI" /* the recent-list routines' spelling: the same file */

#define INI_VALUE_SIZE 260 /* every text value is read into a buffer of this size */

/* ---- Preferences: the shell's own options, flags "1" / "0" ---------------------------------- */
#define INI_SECTION_PREFERENCES "Preferences"
#define INI_KEY_3D_CONTROLS "3DControls"
#define INI_DEFAULT_3D_CONTROLS 1
#define INI_KEY_QUICK_LAUNCH "QuickLaunch"
#define INI_DEFAULT_QUICK_LAUNCH 1
#define INI_KEY_AUTO_COMPLETE "AutoComplete" /* suggestions under the command box while typing */
#define INI_DEFAULT_AUTO_COMPLETE 1

/* ---- Dimensions: NEBBO's startup window size in pixels, decimal text ------------------------ */
#define INI_SECTION_DIMENSIONS "Dimensions"
#define INI_KEY_STARTUP_SIZE_X "StartupSizeX"
#define INI_DEFAULT_STARTUP_SIZE_X 300
#define INI_KEY_STARTUP_SIZE_Y "StartupSizeY"
#define INI_DEFAULT_STARTUP_SIZE_Y 200

/* ---- Mouse type: read from "Mousetype", written to "MouseType"; one section ---------------- */
#define INI_SECTION_MOUSETYPE_READ "Mousetype"
#define INI_SECTION_MOUSETYPE_WRITE "MouseType"
#define INI_KEY_THREE_BUTTON_MOUSE "ThreeButtonMouse"
#define INI_DEFAULT_THREE_BUTTON_MOUSE 1

/* ---- Right button: on = "Maximize window", off = "Default window size" --------------------- */
#define INI_SECTION_RIGHT_BUTTON "RightButton"
#define INI_KEY_MAXIMIZE "Maximize"
#define INI_DEFAULT_MAXIMIZE 1

/* ---- Recent commands: Cmd0 (most recent) ... Cmd19; Cmd20 is only ever blanked ------------- */
#define INI_SECTION_MRU "MRUCommands"
#define INI_KEY_MRU_FORMAT "Cmd%d"   /* decimal index from 0, no leading zeros */
#define INI_MRU_COUNT 20             /* commands kept */
#define INI_MRU_BLANK_INDEX 20       /* the one key past the list that the close still blanks */
#define INI_DEFAULT_MRU_AT_START ""  /* read at start: an absent key is an empty slot */
#define INI_DEFAULT_MRU_AT_CLOSE "*" /* read at close: tells an absent key from a blanked one */
