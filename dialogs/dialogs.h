/* dialogs.h: the setup dialog and the About box that the main window runs. */
#pragma once

#include "platform/win16.h"

/* ---- Setup dialog controls ----------------------------------------------------------------- */
#define IDC_SIZE_X 1002
#define IDC_SIZE_Y 1003
#define IDC_MAXIMIZE 1004
#define IDC_DEFAULT_SIZE 1005
#define IDC_THREE_BUTTON 1006
#define IDC_SIZE_GROUP 1008
#define IDC_PREFS_GROUP 1012
#define IDC_USE_CTL3D 1013
#define IDC_QUICK_LAUNCH 1014
#define IDC_SETUP_ICON 101

#define SIZE_TEXT_SIZE 5  /* 4 characters and the terminator */
#define SIZE_TEXT_LIMIT 4 /* what the user may type */

/* ---- Setup dialog (setup_dialog.cpp) ------------------------------------------------------- */
extern FARPROC oldSizeEditProcs[2]; /* previous procedures of IDC_SIZE_X and IDC_SIZE_Y */

BOOL SetupDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SizeEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void EnableRightButtonGroup(HWND hwnd, BOOL enable);
/* -1 when both sizes are acceptable, 0 when X is not, 1 when only Y is not. */
int ValidateStartupSize(LPCSTR xText, LPCSTR yText);

/* ---- About box (about_box.cpp) ------------------------------------------------------------- */
#define IDC_ABOUT_CREDITS 1020
#define CREDITS_SIZE 400

BOOL AboutDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
