// One top-level window on the X server: its X window, what it is to the desktop (its class,
// process, title, icon, whether it is a dialog of another window) and its last pixels.
#pragma once

#include <X11/Xlib.h>

#include <deque>
#include <string>
#include <utility>

#include "display/backend.h"
#include "display/x11/connection.h"
#include "display/x11/window_image.h"

namespace platform::x11 {

struct TopLevel {
  // `device_rect` is the placement's rectangle in the server's pixels.
  TopLevel(Connection& connection, const VisualChoice& visual, DisplayWindowId id,
           const WindowPlacement& placement, const Rect& device_rect);
  ~TopLevel();
  TopLevel(const TopLevel&) = delete;
  TopLevel& operator=(const TopLevel&) = delete;

  bool made() const { return xid != None; }
  // True when (x, y) is where the program itself moved the window, which the server now confirms;
  // the requests before it are then confirmed too.
  bool confirm_requested_position(int x, int y);

  void set_title(const std::string& utf8_title);
  void set_icon(const Surface& icon);
  // Where the window is and, when it does not resize, that its size is fixed (WM_NORMAL_HINTS):
  // said again at each move, before the window manager is asked for it.
  void set_normal_hints(const Rect& device_rect);
  // Whether the window manager says the window is in `state` (_NET_WM_STATE).
  bool has_state(Atom state) const;
  // The startup ID of the launch that started this program (_NET_STARTUP_ID), set before the map.
  void set_startup_id(const std::string& id);
  // The server time of the user's last key or button press in the window (_NET_WM_USER_TIME).
  void set_user_time(Time time);
  // Marks the window a dialog of `owner_xid` (modal when `modal`), or an ordinary window with None.
  void set_dialog_of(::Window owner_xid, bool modal);

  Connection& connection;
  DisplayWindowId id;
  DisplayWindowId owner;
  bool popup;
  bool resizable;
  bool minimizable;
  bool maximizable;
  ::Window xid = None;
  GC gc = nullptr;
  Rect rect;                // where it was last placed, logical screen coordinates
  bool visible = false;     // shown by the window system
  bool mapped = false;      // viewable, as the server last said
  bool reparented = false;  // in a window manager's frame
  bool wants_focus_on_map = false;
  bool gone = false;  // destroyed by another program: no request may name it again
  std::deque<std::pair<int, int>> requested_positions;  // moves asked for, not yet confirmed
  WindowImage image;

 private:
  void set_identity(const Rect& device_rect);
  void set_functions();
  void set_window_state_modal(bool modal);
};

}  // namespace platform::x11
