/*
 * Builds client messages about our windows and sends them to the root window, where the window
 * manager listens. The requests share one sender and differ only in message type and in the order
 * of their five values. Nothing here waits for a reply or flushes, so a caller that needs a
 * request to leave at once must call XFlush, as begin_move() does.
 */
#include "display/x11/window_manager_requests.h"

#include <array>

namespace platform::x11 {
namespace {

// The source of a request: an application asking for its own window.
constexpr long kFromApplication = 1;
// _NET_WM_MOVERESIZE's direction for a move with the pointer.
constexpr long kMoveWithPointer = 8;
// _NET_WM_STATE's actions.
constexpr long kRemoveState = 0;
constexpr long kAddState = 1;

// `window` names the subject of the request, while the event itself goes to the root. The two
// substructure masks deliver it to the manager, which selects redirection there.
void send_to_manager(const Connection& connection, ::Window window, Atom message,
                     const std::array<long, 5>& data) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = message;
  event.xclient.format = 32;
  for (std::size_t i = 0; i < data.size(); ++i) {
    event.xclient.data.l[i] = data[i];
  }
  XSendEvent(connection.display(), connection.root(), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

}  // namespace

void ask_to_activate(const Connection& connection, ::Window window, Time time) {
  send_to_manager(connection, window, connection.atoms().net_active_window,
                  {kFromApplication, static_cast<long>(time), 0, 0, 0});
}

void ask_to_move(const Connection& connection, ::Window window, int screen_x, int screen_y,
                 int button) {
  // The source indication comes last in this message, but first in an activation request and
  // fourth in a state change.
  send_to_manager(connection, window, connection.atoms().net_wm_moveresize,
                  {screen_x, screen_y, kMoveWithPointer, button, kFromApplication});
}

void ask_to_set_modal(const Connection& connection, ::Window window, bool modal) {
  send_to_manager(
      connection, window, connection.atoms().net_wm_state,
      {modal ? kAddState : kRemoveState, static_cast<long>(connection.atoms().net_wm_state_modal),
       0, kFromApplication, 0});
}

void ask_to_remove_states(const Connection& connection, ::Window window, Atom first, Atom second) {
  send_to_manager(
      connection, window, connection.atoms().net_wm_state,
      {kRemoveState, static_cast<long>(first), static_cast<long>(second), kFromApplication, 0});
}

// The copy keeps the ping's data, by which the manager matches the answer to its question. Only
// the window changes, to the root, which marks it as a reply.
void answer_ping(const Connection& connection, const XClientMessageEvent& ping) {
  XEvent pong{};
  pong.xclient = ping;
  pong.xclient.window = connection.root();
  XSendEvent(connection.display(), connection.root(), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &pong);
}

}  // namespace platform::x11
