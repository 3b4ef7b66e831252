/*
 * Turns a fixed table of atom names into server atoms with one request, then copies the results
 * into the members of Atoms. Three arrays run in parallel: entry i of the table, of the name list
 * and of the result list belong together. The members are written only after the whole request has
 * succeeded, so a failed call leaves them as they were.
 */
#include "display/x11/atoms.h"

#include <array>
#include <utility>

namespace platform::x11 {

bool Atoms::intern(::Display* display) {
  // Each pair ties the member to fill to the name it stands for, so a new atom needs its field and
  // one line here; the array sizes follow from the table.
  std::array named = {
      std::pair{&wm_protocols, "WM_PROTOCOLS"},
      std::pair{&wm_delete_window, "WM_DELETE_WINDOW"},
      std::pair{&wm_client_machine, "WM_CLIENT_MACHINE"},
      std::pair{&net_wm_ping, "_NET_WM_PING"},
      std::pair{&net_wm_name, "_NET_WM_NAME"},
      std::pair{&net_wm_icon, "_NET_WM_ICON"},
      std::pair{&net_wm_pid, "_NET_WM_PID"},
      std::pair{&net_wm_window_type, "_NET_WM_WINDOW_TYPE"},
      std::pair{&net_wm_window_type_dialog, "_NET_WM_WINDOW_TYPE_DIALOG"},
      std::pair{&net_wm_window_type_normal, "_NET_WM_WINDOW_TYPE_NORMAL"},
      std::pair{&net_wm_window_type_popup_menu, "_NET_WM_WINDOW_TYPE_POPUP_MENU"},
      std::pair{&net_wm_state, "_NET_WM_STATE"},
      std::pair{&net_wm_state_modal, "_NET_WM_STATE_MODAL"},
      std::pair{&net_wm_state_fullscreen, "_NET_WM_STATE_FULLSCREEN"},
      std::pair{&net_wm_state_maximized_vert, "_NET_WM_STATE_MAXIMIZED_VERT"},
      std::pair{&net_wm_state_maximized_horz, "_NET_WM_STATE_MAXIMIZED_HORZ"},
      std::pair{&net_wm_moveresize, "_NET_WM_MOVERESIZE"},
      std::pair{&net_active_window, "_NET_ACTIVE_WINDOW"},
      std::pair{&net_supporting_wm_check, "_NET_SUPPORTING_WM_CHECK"},
      std::pair{&net_supported, "_NET_SUPPORTED"},
      std::pair{&net_startup_info_begin, "_NET_STARTUP_INFO_BEGIN"},
      std::pair{&net_startup_info, "_NET_STARTUP_INFO"},
      std::pair{&net_startup_id, "_NET_STARTUP_ID"},
      std::pair{&net_current_desktop, "_NET_CURRENT_DESKTOP"},
      std::pair{&net_wm_user_time, "_NET_WM_USER_TIME"},
      std::pair{&utf8_string, "UTF8_STRING"},
      std::pair{&clipboard, "CLIPBOARD"},
      std::pair{&targets, "TARGETS"},
      std::pair{&incr, "INCR"},
      std::pair{&text, "TEXT"},
      std::pair{&selection_property, "_RIVERODUZU_SELECTION"},
      std::pair{&motif_wm_hints, "_MOTIF_WM_HINTS"},
  };
  std::array<char*, named.size()> names{};
  for (std::size_t i = 0; i < named.size(); ++i) {
    // XInternAtoms takes char** but does not write to the names, so casting away const from the
    // literals is sound.
    names[i] = const_cast<char*>(named[i].second);
  }
  std::array<Atom, named.size()> atoms{};
  // False for only_if_exists makes the server create names it does not know yet.
  if (XInternAtoms(display, names.data(), static_cast<int>(names.size()), False, atoms.data()) ==
      0) {
    return false;
  }
  for (std::size_t i = 0; i < named.size(); ++i) {
    *named[i].first = atoms[i];
  }
  return true;
}

}  // namespace platform::x11
