// What the window system offers the rest of the platform (controls, menus, message boxes, the
// common dialogs) beyond the classic API.
#pragma once

#include <functional>
#include <memory>

#include "gdi/look.h"
#include "gdi/surface.h"
#include "platform/module.h"
#include "platform/types.h"

namespace platform {

// ---- Per-window state of a window class
// ----------------------------------------------------------- A class keeps its state for each
// window in an object of its own, made at WM_NCCREATE or WM_CREATE and destroyed with the window
// (after WM_NCDESTROY).
struct WindowData {
  virtual ~WindowData() = default;
};
void set_window_data(HWND hwnd, std::unique_ptr<WindowData> data);
WindowData* get_window_data(HWND hwnd);
template <class T>
T* window_data(HWND hwnd) {
  return dynamic_cast<T*>(get_window_data(hwnd));
}

// ---- Looks
// ---------------------------------------------------------------------------------------
// The look a window is drawn in: three_d for the windows of a program whose dialogs were switched
// to the 3D look (Ctl3dRegister + Ctl3dAutoSubclass), flat otherwise.
Look look_of(HWND hwnd);
void set_program_look(HINSTANCE instance, Look look);

// ---- Modal loops
// --------------------------------------------------------------------------------- Runs the
// message loop until done() is true after a message, dispatching to every window of the process,
// messages from other processes included. `filter`, when given, sees each message before it is
// translated and dispatched and returns true when it has handled it (menus track this way). Returns
// false when the loop ended because the program is quitting (WM_QUIT).
bool run_modal_loop(const std::function<bool()>& done,
                    const std::function<bool(MSG&)>& filter = nullptr);

// Dialogs from a template held in memory (message boxes and the common dialogs build their own).
int dialog_box_indirect(HINSTANCE instance, const win16::DialogTemplate& dialog, HWND owner,
                        DLGPROC procedure, LPARAM init_param = 0);
HWND create_dialog_indirect(HINSTANCE instance, const win16::DialogTemplate& dialog, HWND owner,
                            DLGPROC procedure, LPARAM init_param = 0);

// ---- Popups
// -------------------------------------------------------------------------------------- A
// top-level WS_POPUP window whose class has CS_SAVEBITS is a popup (a drop-down list, a menu): the
// display shows it above its owner without taking the desktop's focus from it.
// A popup stays where it opened, so when a top-level window moves, the popup among those it owns
// that holds the mouse is sent WM_CANCELMODE (a drop-down closes on it).
void cancel_popup_of_moved(HWND top);

// ---- The system menu
// ----------------------------------------------------------------------------- Opens the window's
// system menu below its system-menu box and tracks it until an item is chosen (WM_SYSCOMMAND with
// the item's id is then posted to the window) or the menu is dismissed. Provided by the menu code;
// the window system calls it for SC_KEYMENU and SC_MOUSEMENU.
void track_system_menu(HWND hwnd);
// Frees the menus that belong to the window (its system menu); the window system calls it from
// DestroyWindow.
void destroy_window_menus(HWND hwnd);

// ---- Geometry
// ------------------------------------------------------------------------------------ The window's
// rectangle in its top-level window's surface (outer edges) and its client area there.
Rect window_rect_in_top_level(HWND hwnd);
Rect client_rect_in_top_level(HWND hwnd);
HWND top_level_of(HWND hwnd);

}  // namespace platform
