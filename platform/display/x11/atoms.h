// The X atoms the back end speaks, interned in one round trip when the connection opens.
#pragma once

#include <X11/Xlib.h>

namespace platform::x11 {

struct Atoms {
  Atom wm_protocols = None;
  Atom wm_delete_window = None;
  Atom wm_client_machine = None;
  Atom net_wm_ping = None;
  Atom net_wm_name = None;
  Atom net_wm_icon = None;
  Atom net_wm_pid = None;
  Atom net_wm_window_type = None;
  Atom net_wm_window_type_dialog = None;
  Atom net_wm_window_type_normal = None;
  Atom net_wm_window_type_popup_menu = None;
  Atom net_wm_state = None;
  Atom net_wm_state_modal = None;
  Atom net_wm_state_fullscreen = None;
  Atom net_wm_state_maximized_vert = None;
  Atom net_wm_state_maximized_horz = None;
  Atom net_wm_moveresize = None;
  Atom net_active_window = None;
  Atom net_supporting_wm_check = None;
  Atom net_supported = None;
  Atom net_startup_info_begin = None;
  Atom net_startup_info = None;
  Atom net_startup_id = None;
  Atom net_current_desktop = None;
  Atom net_wm_user_time = None;
  Atom utf8_string = None;
  Atom clipboard = None;
  Atom targets = None;
  Atom incr = None;
  Atom text = None;
  Atom selection_property = None;  // where selections asked for by us are delivered
  Atom motif_wm_hints = None;

  // Interns them all; false when the server refused.
  bool intern(::Display* display);
};

}  // namespace platform::x11
