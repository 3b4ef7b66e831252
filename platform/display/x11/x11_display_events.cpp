// Reading the X connection: wait() and the X events, each turned into what it means to the window
// system or answered here.
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

#include "display/poll_timeout.h"
#include "display/x11/startup_notification.h"
#include "display/x11/window_manager_requests.h"
#include "display/x11/x11_display_impl.h"

namespace platform::x11 {

// What waits until the first window shows its pixels: what the first key needs from the server,
// and the input method that XMODIFIERS names (opening it takes a round of messages with its
// server, and Xlib parses the Compose table).
void X11Display::after_first_paint() {
  input_method_due_ = false;
  XFlush(connection_->display());  // the pixels go out first
  keyboard_.prepare();
  keyboard_.open_input_method();
}

// Until an outgoing selection transfer is let go: its reader may never come back for it.
int X11Display::until_selection_expiry() const {
  std::optional<Selections::Clock::time_point> expiry = selections_->next_expiry();
  if (!expiry) {
    return -1;
  }
  return poll_ms_until(*expiry);
}

std::optional<InputEvent> X11Display::wait(int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (!pending_.empty()) {
      InputEvent event = pending_.front();
      pending_.pop_front();
      return event;
    }
    if (connection_->lost() && !quit_told_) {
      quit_told_ = true;
      ending_ = true;
      return InputEvent{.kind = InputEvent::Kind::quit};
    }
    if (live()) {
      XFlush(connection_->display());
      read_queued_events();
      pointer_.settle_focus(pending_);
      if (!pending_.empty()) {
        continue;
      }
      if (input_method_due_) {
        after_first_paint();
        continue;
      }
      if (!ending_) {
        keyboard_.destroy_put_aside();
      }
    }
    int left = -1;
    if (timeout_ms >= 0) {
      auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      left = static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, remaining.count()));
    }
    EventSources::Ready ready = sources_->wait(live() ? connection_->fd() : -1,
                                               earlier_timeout(left, until_selection_expiry()));
    selections_->expire();
    if (ready.x && live()) {
      XEventsQueued(connection_->display(), QueuedAfterReading);
      read_queued_events();
    }
    pointer_.settle_focus(pending_);
    if (ready.quit) {
      end_session();
    }
    if (ready.wake) {
      pending_.push_back(InputEvent{.kind = InputEvent::Kind::wake});
    }
    // Traffic that meant nothing to the window system (an expose, a selection request) waits on.
    // A lost connection has nothing more to give: its quit is reported on the next call.
    if (pending_.empty() && (!(ready.x && left != 0) || connection_->lost())) {
      return std::nullopt;
    }
  }
}

void X11Display::read_queued_events() {
  ::Display* display = connection_->display();
  // XNextEvent blocks on an empty queue, so the count is tested each time. live() is tested again
  // as well, because handling an event can reveal that the connection is lost.
  while (live() && XEventsQueued(display, QueuedAlready) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    handle(event);
  }
}

void X11Display::note_time(const XEvent& event) {
  switch (event.type) {
    case KeyPress:
    case KeyRelease:
      last_time_ = event.xkey.time;
      if (event.type == KeyPress) {
        note_user_time(event.xkey.window, event.xkey.time);
      }
      break;
    case ButtonPress:
    case ButtonRelease:
      last_time_ = event.xbutton.time;
      if (event.type == ButtonPress) {
        note_user_time(event.xbutton.window, event.xbutton.time);
      }
      break;
    case MotionNotify:
      last_time_ = event.xmotion.time;
      break;
    case PropertyNotify:
      last_time_ = event.xproperty.time;
      break;
    default:
      break;
  }
}

// A press in one of our windows: the window manager weighs a window's claim to the keyboard by the
// time of the user's last input in it (_NET_WM_USER_TIME), and a launch carries the same time.
void X11Display::note_user_time(::Window xid, Time time) {
  TopLevel* window = find_xid(xid);
  if (window == nullptr) {
    return;
  }
  user_time_ = time;
  TopLevel* top = window->popup && window->owner != 0 ? find(window->owner) : window;
  if (top != nullptr) {
    top->set_user_time(time);
  }
}

void X11Display::handle(XEvent& event) {
  note_time(event);
  if (keyboard_.filter(event) || selections_->handle(event)) {
    return;
  }
  switch (event.type) {
    case KeyPress:
    case KeyRelease:
      return on_key(event.xkey);
    case ButtonPress:
    case ButtonRelease:
      return on_button(event.xbutton);
    case MotionNotify:
      return pointer_.on_motion(scale_.logical_event(event.xmotion), pending_);
    case FocusIn:
    case FocusOut:
      return on_focus(event.xfocus);
    case Expose:
      return on_expose(event.xexpose);
    case ConfigureNotify:
      return on_configure(event.xconfigure);
    case MapNotify:
      return on_map(event.xmap);
    case ReparentNotify:
      if (TopLevel* window = find_xid(event.xreparent.window)) {
        window->reparented = event.xreparent.parent != connection_->root();
      }
      return;
    case DestroyNotify:
      return on_destroyed(event.xdestroywindow);
    case UnmapNotify:
      if (TopLevel* window = find_xid(event.xunmap.window)) {
        window->mapped = false;
      }
      return;
    case ClientMessage:
      return on_client_message(event.xclient);
    case PropertyNotify:
      return on_property(event.xproperty);
    case MappingNotify:
      XRefreshKeyboardMapping(&event.xmapping);
      keyboard_.mapping_changed();
      return;
    default:
      return;
  }
}

void X11Display::on_key(XKeyEvent& event) {
  std::optional<WindowRole> role = role_of(event.window);
  if (!role) {
    return;
  }
  keyboard_.on_key(event, role->focus_holder,
                   [this](InputEvent input) { pointer_.emit(std::move(input), pending_); });
}

// Beyond the window system's rectangle (a manager made the window larger) there is no window: a
// press there, and its release, reach nothing.
bool X11Display::beyond_window(const TopLevel& window, const XButtonEvent& event) {
  const unsigned button = 1u << event.button;
  if (event.type == ButtonRelease) {
    const bool pressed_beyond = (buttons_beyond_ & button) != 0;
    buttons_beyond_ &= ~button;
    return pressed_beyond;
  }
  const int x = scale_.to_logical(event.x);
  const int y = scale_.to_logical(event.y);
  if (window.popup || (x < window.rect.width() && y < window.rect.height())) {
    return false;
  }
  buttons_beyond_ |= button;
  return true;
}

void X11Display::on_button(XButtonEvent& event) {
  TopLevel* window = find_xid(event.window);
  if (window != nullptr && beyond_window(*window, event)) {
    return;
  }
  if (event.type == ButtonPress) {
    last_press_ = event;
  }
  // Without a window manager a click gives the keyboard to the window clicked.
  if (window != nullptr && event.type == ButtonPress && !window->popup && !holds_focus(*window) &&
      !connection_->has_window_manager()) {
    give_focus(*window);
  }
  pointer_.on_button(scale_.logical_event(event), pending_);
}

void X11Display::on_focus(XFocusChangeEvent& event) {
  pointer_.on_focus(event);
  if (event.type == FocusIn && find_xid(event.window) != nullptr) {
    keyboard_.set_focus(event.window);
  } else if (event.type == FocusOut) {
    // Keys let go while another window has the keyboard are not reported here, so they would seem
    // held for good.
    keyboard_.release_all();
  }
}

void X11Display::on_expose(const XExposeEvent& event) {
  TopLevel* window = find_xid(event.window);
  if (window == nullptr) {
    return;
  }
  // X gives a size where Rect wants edges: x 10 and width 20 make a right edge of 30. Both the
  // event and the image are in device pixels, so nothing is scaled.
  put_pixels(*window, Rect{event.x, event.y, event.x + event.width, event.y + event.height});
}

// A window manager moved the window (or placed it other than asked): the window system follows.
// A real event in a manager's frame tells the position within the frame, a synthetic one (from
// the manager) the position on the screen.
void X11Display::on_configure(const XConfigureEvent& event) {
  TopLevel* window = find_xid(event.window);
  if (window == nullptr || window->popup) {
    return;
  }
  if (event.send_event || !window->reparented) {
    follow_position(*window, event.x, event.y);
  } else {
    follow_screen_position(*window);
  }
}

void X11Display::follow_screen_position(TopLevel& window) {
  int x = 0, y = 0;
  ::Window child = None;
  // Asks the server where the window's own corner lies on the root, which leaves out the frame
  // around it. This waits for a reply.
  if (XTranslateCoordinates(connection_->display(), window.xid, connection_->root(), 0, 0, &x, &y,
                            &child)) {
    follow_position(window, x, y);
  }
}

void X11Display::follow_position(TopLevel& window, int device_x, int device_y) {
  const int x = scale_.to_logical(device_x);
  const int y = scale_.to_logical(device_y);
  // A confirmed request or an unchanged position is no news, and reporting it would echo the
  // program's own move.
  if (window.confirm_requested_position(x, y) || (x == window.rect.left && y == window.rect.top)) {
    return;
  }
  // Only the position changes: at scale 2, device x 200 is logical 100, and a rectangle whose left
  // was 80 shifts by 20 with its size kept.
  window.rect = window.rect.offset(x - window.rect.left, y - window.rect.top);
  pointer_.emit(InputEvent{.kind = InputEvent::Kind::moved,
                           .window = window.id,
                           .has_screen_position = true,
                           .screen_x = x,
                           .screen_y = y},
                pending_);
}

void X11Display::on_map(const XMapEvent& event) {
  TopLevel* window = find_xid(event.window);
  if (window == nullptr) {
    return;
  }
  // Set before give_focus below, which would otherwise put the focus off again.
  window->mapped = true;
  if (window->reparented) {
    follow_screen_position(*window);  // the manager has placed its frame by now
  }
  if (window->wants_focus_on_map) {
    window->wants_focus_on_map = false;
    give_focus(*window);
  }
  // A popup hidden again before this event arrived must not grab the pointer, as nothing would be
  // left to release it.
  if (window->popup && window->visible) {
    grab_pointer(*window);
  }
  if (!window->popup && !startup_id_.empty()) {
    complete_startup(*connection_, helper_, startup_id_);
    // Startup is complete with the first ordinary window; the emptied id keeps later windows from
    // announcing it again.
    startup_id_.clear();
  }
}

// Another program destroyed one of our windows (or a window manager ended without taking its
// windows back): the program cannot go on without it, and ends as on a session's end.
void X11Display::on_destroyed(const XDestroyWindowEvent& event) {
  TopLevel* window = find_xid(event.window);
  if (window == nullptr || event.window != event.event) {
    return;
  }
  window->gone = true;
  window->mapped = false;
  if (grabbing_popup_ == window->id) {
    grabbing_popup_ = 0;
  }
  keyboard_.remove_window(window->xid);
  by_xid_.erase(window->xid);
  pointer_.forget_window(window->id);
  if (!ending_) {
    std::fprintf(stderr, "%s: a window was destroyed by another program; closing\n",
                 connection_->program_name().c_str());
    end_session();
  }
}

void X11Display::end_session() {
  ending_ = true;
  pending_.push_back(InputEvent{.kind = InputEvent::Kind::quit});
}

// A window that does not resize is not maximized or full-screen: a manager that makes it so (its
// menu, a task bar's request) is asked to take the state off again.
void X11Display::on_property(const XPropertyEvent& event) {
  const Atoms& atoms = connection_->atoms();
  TopLevel* window = find_xid(event.window);
  if (window == nullptr || window->popup || window->resizable || event.atom != atoms.net_wm_state ||
      event.state != PropertyNewValue) {
    return;
  }
  if (window->has_state(atoms.net_wm_state_fullscreen)) {
    ask_to_remove_states(*connection_, window->xid, atoms.net_wm_state_fullscreen, None);
  }
  if (window->has_state(atoms.net_wm_state_maximized_vert) ||
      window->has_state(atoms.net_wm_state_maximized_horz)) {
    ask_to_remove_states(*connection_, window->xid, atoms.net_wm_state_maximized_vert,
                         atoms.net_wm_state_maximized_horz);
  }
}

void X11Display::on_client_message(const XClientMessageEvent& event) {
  const Atoms& atoms = connection_->atoms();
  TopLevel* window = find_xid(event.window);
  // Format 32 is what makes the data readable as longs below.
  if (window == nullptr || event.message_type != atoms.wm_protocols || event.format != 32) {
    return;
  }
  const auto protocol = static_cast<Atom>(event.data.l[0]);
  if (protocol == atoms.wm_delete_window) {
    // Closing is only requested: the X window stays until the window system calls destroy_window.
    pointer_.emit(InputEvent{.kind = InputEvent::Kind::close_request, .window = window->id},
                  pending_);
  } else if (protocol == atoms.net_wm_ping) {
    answer_ping(*connection_, event);
  }
}

}  // namespace platform::x11
