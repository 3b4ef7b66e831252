/* shell.h: the state and identifiers that the shell's parts share.
 *
 * The main window, the launch, the recent list, the picture buttons, browsing and the setup
 * dialog all meet in the few module-level variables below. They live for the whole run.
 */
#pragma once

#include "platform/win16.h"

/* ---- Resources ----------------------------------------------------------------------------- */
#define IDD_MAIN 1000
#define IDD_SETUP 102
#define IDD_ABOUT 104
#define IDI_SHELL 101

/* Button faces; "BROWSENORMAL" only measures the buttons. */
#define BMP_MEASURE "BROWSENORMAL"
#define BMP_BROWSE_NORMAL "BROWSE2NORMAL"
#define BMP_BROWSE_PUSHED "BROWSE2PUSHED"
#define BMP_LAUNCH_NORMAL "LAUNCH1NORMAL"
#define BMP_LAUNCH_PUSHED "LAUNCH1PUSHED"

/* ---- Main window controls and commands ----------------------------------------------------- */
#define IDC_COMMAND 1000
#define IDC_BROWSE_BUTTON 5
#define IDC_LAUNCH_BUTTON 6

#define IDM_BROWSE 1
#define IDM_ABOUT 2
#define IDM_EMPTY_LIST 3
#define IDM_SETUP 4
#define IDM_BROWSE_BUTTON 5 /* not on the menu: sent by the Browse button */

/* Posted at initialisation when the recent list could not be read, so that the notice comes up
 * over the shown window. */
#define WM_LIST_UNREAD (WM_USER + 100)

/* ---- Buffers ------------------------------------------------------------------------------- */
#define COMMAND_TEXT_SIZE 260
#define COMMAND_READ_LIMIT 254 /* 253 characters and the terminator */
#define LAUNCH_LINE_SIZE 260
#define MRU_KEY_SIZE 8
#define APP_CAPTION "RiverOduzu"

/* ---- Shared state -------------------------------------------------------------------------- */
extern char commandText[COMMAND_TEXT_SIZE]; /* last launched or browsed command */
extern char launchLine[LAUNCH_LINE_SIZE];   /* "nebbo <command>" */
extern int use3dControls;                   /* "3DControls" as read at start */
extern int quickLaunch;                     /* launch at once after a browse */
extern UINT statusMessageId;                /* the registered "NebboMessage" */
extern BOOL unattendedSaveFailed;           /* a close without a user could not save the list */

/* ---- Main window (main_window.cpp) --------------------------------------------------------- */
BOOL MainDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CommandEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

/* ---- Launching (launch.cpp) ---------------------------------------------------------------- */
void LaunchCommand(HWND hwnd);

/* ---- Recent commands (recent_commands.cpp) ------------------------------------------------- */
int LoadRecentCommands(HWND hwnd, int controlId);
int SaveRecentCommands(HWND hwnd, int controlId);
void ReportUnreadList(HWND hwnd);
void NoteLaunchStarted();
void RememberCommand(HWND hwnd, WPARAM status);
void EmptyRecentCommands(HWND hwnd);

/* ---- Picture buttons (picture_buttons.cpp) ------------------------------------------------- */
void CreatePictureButtons(HWND hwnd);
void PlacePictureButtons(HWND hwnd);
BOOL DrawPictureButton(HWND hwnd, const DRAWITEMSTRUCT* item);

/* ---- Browsing (browse.cpp) ----------------------------------------------------------------- */
#define FILE_TITLE_SIZE 512
extern OPENFILENAME openFileRequest;
extern char fileTitle[FILE_TITLE_SIZE]; /* the chosen file's name without its path; unused */

void PrepareOpenFileName(HWND hwnd);
BOOL RunOpenFileDialog(HWND hwnd, LPSTR fileBuffer, LPSTR titleBuffer);
void BrowseForProgram(HWND hwnd);
