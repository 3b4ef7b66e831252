// The shell's three dialog templates: the main window, the setup dialog and the About box.
#include "resources/resources.h"

#include "dialogs/dialogs.h"
#include "shell/shell.h"

namespace {

constexpr LPCSTR kFont = "MS Sans Serif";
constexpr int kFontSize = 8;

constexpr win16::DialogItemTemplate kMainItems[] = {
    {"combobox", IDC_COMMAND, "", 5, 5, 108, 100, 0x50210042},
};

constexpr win16::DialogItemTemplate kSetupItems[] = {
    {"button", IDOK, "OK", 120, 8, 50, 14, 0x50010001},
    {"button", IDCANCEL, "Cancel", 120, 25, 50, 14, 0x50010000},
    {"button", -1, "Right button", 92, 56, 78, 38, 0x50000007},
    {"button", IDC_MAXIMIZE, "Maximize window", 97, 66, 70, 13, 0x50000009},
    {"button", IDC_DEFAULT_SIZE, "Default window size", 97, 76, 72, 15, 0x50000009},
    {"button", IDC_THREE_BUTTON, "Three button mouse", 97, 44, 76, 11, 0x50010003},
    {"button", IDC_SIZE_GROUP, "Startup size", 4, 6, 82, 88, 0x50000007},
    {"edit", IDC_SIZE_X, "", 54, 16, 22, 13, 0x50810080},
    {"edit", IDC_SIZE_Y, "", 54, 36, 22, 13, 0x50810080},
    {"static", -1, "X:", 39, 19, 10, 14, 0x50020000},
    {"static", -1, "Y:", 39, 39, 10, 14, 0x50020000},
    {"static", IDC_SETUP_ICON, "#101", 14, 59, 18, 20, 0x50000003},
    {"button", IDC_PREFS_GROUP, "RiverOduzu preferences", 4, 95, 166, 46, 0x50000007},
    {"button", IDC_USE_CTL3D, "Use CTL3D.DLL", 12, 108, 68, 10, 0x50010003},
    {"button", IDC_QUICK_LAUNCH, "Quick Launch on Browse", 12, 124, 88, 10, 0x50010003},
};

constexpr win16::DialogItemTemplate kAboutItems[] = {
    {"button", IDOK, "OK", 76, 124, 50, 14, 0x50010001},
    {"static", -1, "#101", 16, 15, 18, 20, 0x50000003},
    // The credits, which name the window system, are written in at WM_INITDIALOG.
    {"static", IDC_ABOUT_CREDITS, "", 32, 40, 136, 79, 0x50020001},
    {"button", -1, "", 4, 0, 176, 144, 0x50000007},
    // Narrowed by 6 units on each side, about the same centre, so that it clears the icon: the
    // icon takes its 32 pixels from 24 (16 units of 1.5 pixels), the text starts at 57 (38
    // units). Its centred lines stay put.
    {"static", -1, "RiverOduzu\nver. 1.3", 38, 12, 125, 24, 0x50020001},
};

}  // namespace

const win16::DialogTemplate kShellDialogs[3] = {
    {IDD_MAIN, 0x90C80040, 10, 20, 144, 24, "Nebbo Shell", kFont, kFontSize, kMainItems},
    {IDD_SETUP, 0x90C800C0, 50, 50, 175, 143, "Setup Nebbo", kFont, kFontSize, kSetupItems},
    {IDD_ABOUT, 0x90800040, 50, 50, 184, 148, "", kFont, kFontSize, kAboutItems},
};
