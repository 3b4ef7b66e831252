// The X11 back end: one X window per top-level window, drawn from the window system's finished
// surfaces, and input read from the X connection.
//
// wait() reads every event the connection already holds, turns those that mean something to the
// window system into InputEvents, and only then sleeps in one poll() (EventSources) on the
// connection, the quit-signal pipe, the wake pipe and the watched descriptors. Events the back
// end answers itself (Expose, selection requests, pings) never reach the window system.
#include "display/x11/x11_display.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>

#include "display/frame_metrics.h"
#include "display/x11/connection.h"
#include "display/x11/event_sources.h"
#include "display/x11/keyboard.h"
#include "display/x11/pointer_input.h"
#include "display/x11/selections.h"
#include "display/x11/startup_notification.h"
#include "display/x11/top_level.h"
#include "display/x11/visual.h"

namespace platform {
namespace x11 {
namespace {

// _NET_ACTIVE_WINDOW's and _NET_WM_MOVERESIZE's source: an application asking for its own window.
constexpr long kSourceApplication = 1;
// _NET_WM_MOVERESIZE's direction for a move with the pointer.
constexpr long kMoveWithPointer = 8;

class X11Display final : public Display {
 public:
  static std::unique_ptr<X11Display> open(const std::string& program_name, std::string* error);
  ~X11Display() override;

  ScreenMetrics metrics() const override;
  void create_window(DisplayWindowId id, const WindowPlacement& placement) override;
  void destroy_window(DisplayWindowId id) override;
  void move_window(DisplayWindowId id, const Rect& rect) override;
  void show_window(DisplayWindowId id, bool visible) override;
  void set_title(DisplayWindowId id, const std::string& utf8_title) override;
  void set_icon(DisplayWindowId id, const Surface& icon) override;
  void set_modal_for(DisplayWindowId id, DisplayWindowId owner) override;
  void activate(DisplayWindowId id) override;
  void present(DisplayWindowId id, const Surface& pixels, const Rect& dirty) override;
  std::optional<InputEvent> wait(int timeout_ms) override;
  void watch_fd(int fd) override { sources_->watch(fd); }
  void wake() override { sources_->wake(); }
  void beep() override;
  std::string clipboard_text() override;
  void set_clipboard_text(const std::string& utf8) override;
  std::string primary_text() override;
  void set_primary_text(const std::string& utf8) override;
  bool begin_move(DisplayWindowId id, int screen_x, int screen_y, int button) override;
  void set_caret(DisplayWindowId id, const Rect& caret) override;

 private:
  X11Display(std::unique_ptr<Connection> connection, VisualChoice visual,
             std::unique_ptr<EventSources> sources);

  TopLevel* find(DisplayWindowId id);
  TopLevel* find_xid(::Window xid);
  std::optional<WindowRole> role_of(::Window xid);
  bool live() const { return !connection_->lost(); }

  void give_focus(TopLevel& window);
  void give_focus_back_to(DisplayWindowId owner);
  bool holds_focus(const TopLevel& window) const;
  void grab_pointer(TopLevel& popup);
  void release_pointer(TopLevel& popup);

  void read_queued_events();
  void handle(XEvent& event);
  void on_key(XKeyEvent& event);
  void on_button(XButtonEvent& event);
  void on_focus(XFocusChangeEvent& event);
  void on_expose(const XExposeEvent& event);
  void on_configure(const XConfigureEvent& event);
  void follow_screen_position(TopLevel& window);
  void follow_position(TopLevel& window, int x, int y);
  void on_map(const XMapEvent& event);
  void on_client_message(const XClientMessageEvent& event);
  void put_pixels(TopLevel& window, const Rect& part);
  void after_first_paint();
  void note_time(const XEvent& event);

  std::unique_ptr<Connection> connection_;
  VisualChoice visual_;
  std::unique_ptr<EventSources> sources_;
  ::Window helper_ = None;  // never shown: owns the selections, sends startup messages
  std::optional<Selections> selections_;
  Keyboard keyboard_;
  PointerInput pointer_;
  std::map<DisplayWindowId, std::unique_ptr<TopLevel>> windows_;
  std::map<::Window, DisplayWindowId> by_xid_;
  std::deque<InputEvent> pending_;
  DisplayWindowId grabbing_popup_ = 0;
  Time last_time_ = CurrentTime;
  bool painted_ = false;
  bool input_method_due_ = false;
  bool quit_told_ = false;
  std::string startup_id_;
};

X11Display::X11Display(std::unique_ptr<Connection> connection, VisualChoice visual,
                       std::unique_ptr<EventSources> sources)
    : connection_(std::move(connection)),
      visual_(visual),
      sources_(std::move(sources)),
      keyboard_(*connection_),
      pointer_([this](::Window xid) { return role_of(xid); }),
      startup_id_(startup_id_of_environment()) {
  ::Display* display = connection_->display();
  helper_ = XCreateSimpleWindow(display, connection_->root(), -10, -10, 1, 1, 0, 0, 0);
  XSelectInput(display, helper_, PropertyChangeMask);
  selections_.emplace(*connection_, helper_);
  // Held keys repeat as presses alone, without a made-up release before each.
  Bool supported = False;
  XkbSetDetectableAutoRepeat(display, True, &supported);
}

std::unique_ptr<X11Display> X11Display::open(const std::string& program_name, std::string* error) {
  std::unique_ptr<Connection> connection = Connection::open(program_name, error);
  if (!connection) {
    return nullptr;
  }
  std::optional<VisualChoice> visual =
      choose_visual(connection->display(), connection->screen(), error);
  if (!visual) {
    return nullptr;
  }
  std::unique_ptr<EventSources> sources = EventSources::open(error);
  if (!sources) {
    return nullptr;
  }
  return std::unique_ptr<X11Display>(
      new X11Display(std::move(connection), *visual, std::move(sources)));
}

X11Display::~X11Display() {
  for (const auto& [id, window] : windows_) {
    keyboard_.remove_window(window->xid);
  }
  windows_.clear();
  selections_.reset();
  if (live()) {
    XDestroyWindow(connection_->display(), helper_);
    if (visual_.own_colormap) {
      XFreeColormap(connection_->display(), visual_.colormap);
    }
  }
}

TopLevel* X11Display::find(DisplayWindowId id) {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : it->second.get();
}

TopLevel* X11Display::find_xid(::Window xid) {
  auto it = by_xid_.find(xid);
  return it == by_xid_.end() ? nullptr : find(it->second);
}

std::optional<WindowRole> X11Display::role_of(::Window xid) {
  TopLevel* window = find_xid(xid);
  if (window == nullptr) {
    return std::nullopt;
  }
  const bool owned_popup = window->popup && window->owner != 0;
  return WindowRole{window->id, owned_popup ? window->owner : window->id};
}

ScreenMetrics X11Display::metrics() const {
  ScreenMetrics metrics;
  metrics.width = DisplayWidth(connection_->display(), connection_->screen());
  metrics.height = DisplayHeight(connection_->display(), connection_->screen());
  metrics.caption_height = kCaptionHeight;
  metrics.border_width = kBorderWidth;
  metrics.min_window_width = kMinWindowWidth;
  metrics.min_window_height = kMinWindowHeight;
  metrics.double_click_ms = kDoubleClickMs;
  return metrics;
}

void X11Display::create_window(DisplayWindowId id, const WindowPlacement& placement) {
  if (find(id) != nullptr) {
    destroy_window(id);
  }
  if (!live()) {
    return;
  }
  auto window = std::make_unique<TopLevel>(*connection_, visual_, id, placement);
  if (!window->made()) {
    return;
  }
  if (!placement.popup && placement.owner != 0) {
    if (TopLevel* owner = find(placement.owner)) {
      window->set_dialog_of(owner->xid, false);
    }
  }
  if (!placement.popup) {
    keyboard_.add_window(window->xid);
  }
  by_xid_[window->xid] = id;
  windows_[id] = std::move(window);
}

void X11Display::destroy_window(DisplayWindowId id) {
  TopLevel* window = find(id);
  if (window == nullptr) {
    return;
  }
  const bool refocus_owner = holds_focus(*window) && !window->popup;
  const DisplayWindowId owner = window->owner;
  if (grabbing_popup_ == id) {
    release_pointer(*window);
  }
  keyboard_.remove_window(window->xid);
  by_xid_.erase(window->xid);
  windows_.erase(id);
  pointer_.forget_window(id);
  if (refocus_owner) {
    give_focus_back_to(owner);
  }
}

void X11Display::move_window(DisplayWindowId id, const Rect& rect) {
  TopLevel* window = find(id);
  if (window == nullptr || !live()) {
    return;
  }
  window->rect = rect;
  window->requested_positions.push_back({rect.left, rect.top});
  XMoveResizeWindow(connection_->display(), window->xid, rect.left, rect.top,
                    static_cast<unsigned>(std::max(1, rect.width())),
                    static_cast<unsigned>(std::max(1, rect.height())));
}

void X11Display::show_window(DisplayWindowId id, bool visible) {
  TopLevel* window = find(id);
  if (window == nullptr || window->visible == visible || !live()) {
    return;
  }
  window->visible = visible;
  ::Display* display = connection_->display();
  if (visible) {
    // Without a window manager nobody gives a new window the keyboard.
    if (!window->popup && !connection_->has_window_manager()) {
      window->wants_focus_on_map = true;
    }
    XMapRaised(display, window->xid);
    return;
  }
  const bool refocus_owner = holds_focus(*window) && !window->popup;
  if (grabbing_popup_ == id) {
    release_pointer(*window);
  }
  XUnmapWindow(display, window->xid);
  window->mapped = false;
  if (refocus_owner) {
    give_focus_back_to(window->owner);
  }
}

bool X11Display::holds_focus(const TopLevel& window) const {
  return pointer_.focused() == window.id;
}

void X11Display::give_focus(TopLevel& window) {
  if (!window.mapped) {
    window.wants_focus_on_map = true;
    return;
  }
  XSetInputFocus(connection_->display(), window.xid, RevertToParent, last_time_);
}

// An owned window that had the keyboard went away: without this, no key would arrive anywhere.
void X11Display::give_focus_back_to(DisplayWindowId owner) {
  TopLevel* window = find(owner);
  if (window != nullptr && window->visible) {
    activate(owner);
  }
}

void X11Display::grab_pointer(TopLevel& popup) {
  // Events in our own windows still go to them; a press anywhere else comes to the popup.
  const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
  if (XGrabPointer(connection_->display(), popup.xid, True, mask, GrabModeAsync, GrabModeAsync,
                   None, None, CurrentTime) == GrabSuccess) {
    grabbing_popup_ = popup.id;
  }
}

void X11Display::release_pointer(TopLevel&) {
  XUngrabPointer(connection_->display(), CurrentTime);
  grabbing_popup_ = 0;
}

void X11Display::set_title(DisplayWindowId id, const std::string& utf8_title) {
  if (TopLevel* window = find(id); window != nullptr && live()) {
    window->set_title(utf8_title);
  }
}

void X11Display::set_icon(DisplayWindowId id, const Surface& icon) {
  if (TopLevel* window = find(id); window != nullptr && live()) {
    window->set_icon(icon);
  }
}

void X11Display::set_modal_for(DisplayWindowId id, DisplayWindowId owner) {
  TopLevel* window = find(id);
  if (window == nullptr || !live()) {
    return;
  }
  TopLevel* owner_window = owner != 0 ? find(owner) : nullptr;
  window->set_dialog_of(owner_window != nullptr ? owner_window->xid : None, true);
}

void X11Display::activate(DisplayWindowId id) {
  TopLevel* window = find(id);
  if (window == nullptr || !window->visible || !live()) {
    return;
  }
  if (!connection_->has_window_manager()) {
    XRaiseWindow(connection_->display(), window->xid);
    give_focus(*window);
    return;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window->xid;
  event.xclient.message_type = connection_->atoms().net_active_window;
  event.xclient.format = 32;
  event.xclient.data.l[0] = kSourceApplication;
  event.xclient.data.l[1] = static_cast<long>(last_time_);
  XSendEvent(connection_->display(), connection_->root(), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

void X11Display::present(DisplayWindowId id, const Surface& pixels, const Rect& dirty) {
  TopLevel* window = find(id);
  if (window == nullptr || !live()) {
    return;
  }
  window->image.update(pixels, dirty);
  if (window->mapped) {
    put_pixels(*window, dirty);
  }
}

void X11Display::put_pixels(TopLevel& window, const Rect& part) {
  window.image.put(window.xid, window.gc, part);
  if (!painted_ && !window.image.empty()) {
    painted_ = true;
    input_method_due_ = true;
  }
}

// What waits until the first window shows its pixels: the input method (opening it parses the
// Compose table).
void X11Display::after_first_paint() {
  input_method_due_ = false;
  keyboard_.open_input_method();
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
    }
    int left = -1;
    if (timeout_ms >= 0) {
      auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      left = static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, remaining.count()));
    }
    EventSources::Ready ready = sources_->wait(live() ? connection_->fd() : -1, left);
    if (ready.x && live()) {
      XEventsQueued(connection_->display(), QueuedAfterReading);
      read_queued_events();
    }
    pointer_.settle_focus(pending_);
    if (ready.quit) {
      pending_.push_back(InputEvent{.kind = InputEvent::Kind::quit});
    }
    if (ready.wake) {
      pending_.push_back(InputEvent{.kind = InputEvent::Kind::wake});
    }
    // Traffic that meant nothing to the window system (an expose, a selection request) waits on.
    if (pending_.empty() && !(ready.x && left != 0) && !connection_->lost()) {
      return std::nullopt;
    }
  }
}

void X11Display::read_queued_events() {
  ::Display* display = connection_->display();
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
      break;
    case ButtonPress:
    case ButtonRelease:
      last_time_ = event.xbutton.time;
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
      return pointer_.on_motion(event.xmotion, pending_);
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
    case UnmapNotify:
      if (TopLevel* window = find_xid(event.xunmap.window)) {
        window->mapped = false;
      }
      return;
    case ClientMessage:
      return on_client_message(event.xclient);
    case MappingNotify:
      XRefreshKeyboardMapping(&event.xmapping);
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
                   [this](InputEvent input) { pointer_.emit(input, pending_); });
}

void X11Display::on_button(XButtonEvent& event) {
  TopLevel* window = find_xid(event.window);
  // Without a window manager a click gives the keyboard to the window clicked.
  if (window != nullptr && event.type == ButtonPress && !window->popup && !holds_focus(*window) &&
      !connection_->has_window_manager()) {
    give_focus(*window);
  }
  pointer_.on_button(event, pending_);
}

void X11Display::on_focus(XFocusChangeEvent& event) {
  pointer_.on_focus(event);
  if (event.type == FocusIn && find_xid(event.window) != nullptr) {
    keyboard_.set_focus(event.window);
  } else if (event.type == FocusOut) {
    keyboard_.release_all();
  }
}

void X11Display::on_expose(const XExposeEvent& event) {
  TopLevel* window = find_xid(event.window);
  if (window == nullptr) {
    return;
  }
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
  if (XTranslateCoordinates(connection_->display(), window.xid, connection_->root(), 0, 0, &x, &y,
                            &child)) {
    follow_position(window, x, y);
  }
}

void X11Display::follow_position(TopLevel& window, int x, int y) {
  if (window.confirm_requested_position(x, y) || (x == window.rect.left && y == window.rect.top)) {
    return;
  }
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
  window->mapped = true;
  if (window->reparented) {
    follow_screen_position(*window);  // the manager has placed its frame by now
  }
  if (window->wants_focus_on_map) {
    window->wants_focus_on_map = false;
    give_focus(*window);
  }
  if (window->popup && window->visible) {
    grab_pointer(*window);
  }
  if (!window->popup && !startup_id_.empty()) {
    complete_startup(*connection_, helper_, startup_id_);
    startup_id_.clear();
  }
}

void X11Display::on_client_message(const XClientMessageEvent& event) {
  const Atoms& atoms = connection_->atoms();
  TopLevel* window = find_xid(event.window);
  if (window == nullptr || event.message_type != atoms.wm_protocols || event.format != 32) {
    return;
  }
  const auto protocol = static_cast<Atom>(event.data.l[0]);
  if (protocol == atoms.wm_delete_window) {
    pointer_.emit(InputEvent{.kind = InputEvent::Kind::close_request, .window = window->id},
                  pending_);
  } else if (protocol == atoms.net_wm_ping) {
    XEvent pong{};
    pong.xclient = event;
    pong.xclient.window = connection_->root();
    XSendEvent(connection_->display(), connection_->root(), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &pong);
  }
}

void X11Display::beep() {
  if (live()) {
    XBell(connection_->display(), 0);
    XFlush(connection_->display());
  }
}

std::string X11Display::clipboard_text() {
  return live() ? selections_->text(connection_->atoms().clipboard, last_time_) : std::string();
}

void X11Display::set_clipboard_text(const std::string& utf8) {
  if (live()) {
    selections_->set_text(connection_->atoms().clipboard, utf8, last_time_);
  }
}

std::string X11Display::primary_text() {
  return live() ? selections_->text(XA_PRIMARY, last_time_) : std::string();
}

void X11Display::set_primary_text(const std::string& utf8) {
  if (live()) {
    selections_->set_text(XA_PRIMARY, utf8, last_time_);
  }
}

// The manager moves the window itself, following the pointer from the press on, with its own
// snapping and limits. Our implicit grab of the pointer must end first, or it could not take it.
bool X11Display::begin_move(DisplayWindowId id, int screen_x, int screen_y, int button) {
  TopLevel* window = find(id);
  if (window == nullptr || window->popup || !live() ||
      !connection_->window_manager_supports(connection_->atoms().net_wm_moveresize)) {
    return false;
  }
  ::Display* display = connection_->display();
  XUngrabPointer(display, last_time_);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window->xid;
  event.xclient.message_type = connection_->atoms().net_wm_moveresize;
  event.xclient.format = 32;
  event.xclient.data.l[0] = screen_x;
  event.xclient.data.l[1] = screen_y;
  event.xclient.data.l[2] = kMoveWithPointer;
  event.xclient.data.l[3] = button;
  event.xclient.data.l[4] = kSourceApplication;
  XSendEvent(display, connection_->root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
  XFlush(display);
  return true;
}

void X11Display::set_caret(DisplayWindowId id, const Rect& caret) {
  if (TopLevel* window = find(id); window != nullptr && live()) {
    keyboard_.set_caret(window->xid, caret.left, caret.top, caret.height());
  }
}

}  // namespace
}  // namespace x11

std::unique_ptr<Display> make_x11_display(const std::string& program_name, std::string* error) {
  std::string ignored;
  return x11::X11Display::open(program_name, error != nullptr ? error : &ignored);
}

}  // namespace platform
