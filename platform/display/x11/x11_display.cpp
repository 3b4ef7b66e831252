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

#include "display/x11/desktop_scale.h"
#include "display/x11/startup_notification.h"
#include "display/x11/window_manager_requests.h"
#include "display/x11/x11_display_impl.h"

namespace platform {
namespace x11 {

X11Display::X11Display(std::unique_ptr<Connection> connection, VisualChoice visual,
                       std::unique_ptr<EventSources> sources, int scale)
    : connection_(std::move(connection)),
      visual_(visual),
      scale_(scale),
      sources_(std::move(sources)),
      keyboard_(*connection_),
      pointer_([this](::Window xid) { return role_of(xid); }),
      startup_id_(startup_id_of_environment()) {
  ::Display* display = connection_->display();
  // Never mapped here: it gives the selections and the startup message a window that lasts as long
  // as the display, whichever program windows come and go.
  helper_ = XCreateSimpleWindow(display, connection_->root(), -10, -10, 1, 1, 0, 0, 0);
  // Property changes on the helper arrive as PropertyNotify, which also carries a server time for
  // note_time.
  XSelectInput(display, helper_, PropertyChangeMask);
  selections_.emplace(*connection_, helper_);
  // Held keys repeat as presses alone, without a made-up release before each.
  Bool supported = False;
  XkbSetDetectableAutoRepeat(display, True, &supported);
}

// Each step gets `error` and ends the opening when it fails; what was opened before is released by
// its unique_ptr.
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
  const int scale = desktop_scale(connection->display(), program_name.c_str());
  return std::unique_ptr<X11Display>(
      new X11Display(std::move(connection), *visual, std::move(sources), scale));
}

X11Display::~X11Display() {
  // The keyboard must forget each window while its X id still names one, so this comes before the
  // windows are destroyed.
  for (const auto& [id, window] : windows_) {
    keyboard_.remove_window(window->xid);
  }
  windows_.clear();
  // The selections work through helper_, so they go before it is destroyed below.
  selections_.reset();
  if (live()) {
    XDestroyWindow(connection_->display(), helper_);
    if (visual_.own_colormap) {
      XFreeColormap(connection_->display(), visual_.colormap);
    }
  }
}

// Windows that another program destroyed are no longer found: nothing may be asked of them.
TopLevel* X11Display::find(DisplayWindowId id) {
  auto it = windows_.find(id);
  return it == windows_.end() || it->second->gone ? nullptr : it->second.get();
}

// Gives nullptr for X windows that are not top-level ones of ours, such as helper_, so event
// handlers can ignore those.
TopLevel* X11Display::find_xid(::Window xid) {
  auto it = by_xid_.find(xid);
  return it == by_xid_.end() ? nullptr : find(it->second);
}

// Popup 7 owned by window 3 has the role {7, 3}: the event happened in 7, but 3 counts as holding
// the keyboard. An ordinary window, even an owned one, and a popup without owner hold it
// themselves.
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
  metrics.width = scale_.to_logical(DisplayWidth(connection_->display(), connection_->screen()));
  metrics.height = scale_.to_logical(DisplayHeight(connection_->display(), connection_->screen()));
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
  auto window = std::make_unique<TopLevel>(*connection_, visual_, id, placement,
                                           scale_.to_device(placement.rect));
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
    // The window manager finds the launching input's time in the ID of the launch that this
    // window completes.
    if (!startup_id_.empty()) {
      window->set_startup_id(startup_id_);
    }
  }
  by_xid_[window->xid] = id;
  windows_[id] = std::move(window);
}

void X11Display::destroy_window(DisplayWindowId id) {
  auto it = windows_.find(id);
  if (it == windows_.end()) {
    return;
  }
  TopLevel* window = it->second.get();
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
  const Rect device = scale_.device_window(rect);
  if (!window->popup) {
    window->set_normal_hints(device);
  }
  XMoveResizeWindow(connection_->display(), window->xid, device.left, device.top,
                    static_cast<unsigned>(device.width()), static_cast<unsigned>(device.height()));
}

void X11Display::show_window(DisplayWindowId id, bool visible) {
  TopLevel* window = find(id);
  if (window == nullptr || window->visible == visible || !live()) {
    return;
  }
  window->visible = visible;
  ::Display* display = connection_->display();
  if (visible) {
    const bool unmanaged = !window->popup && !connection_->has_window_manager();
    // Without a window manager nobody gives a new window the keyboard.
    if (unmanaged) {
      window->wants_focus_on_map = true;
    }
    XMapRaised(display, window->xid);
    // With no manager in between (none runs, or it leaves popups alone) the server shows the
    // window as it takes the map: the pixels can follow at once, a round trip before the Expose.
    if (window->popup || unmanaged) {
      put_pixels(*window, window->image.bounds());
    }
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
  // X answers a focus request for a window that is not viewable with an error, so the wish is kept
  // for on_map.
  if (!window.mapped) {
    window.wants_focus_on_map = true;
    return;
  }
  XSetInputFocus(connection_->display(), window.xid, RevertToParent, last_time_);
}

// An owned window that had the keyboard went away: without this, no key would arrive anywhere.
void X11Display::give_focus_back_to(DisplayWindowId owner) {
  TopLevel* window = find(owner);
  // Tests `visible` rather than `mapped`: an owner still waiting for its MapNotify gets the focus
  // once it is mapped.
  if (window != nullptr && window->visible) {
    activate(owner);
  }
}

void X11Display::grab_pointer(TopLevel& popup) {
  // Events in our own windows still go to them; a press anywhere else comes to the popup.
  const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
  // The grab fails on a window that is not viewable, which is why on_map calls this. After a
  // failure grabbing_popup_ keeps its value, so hiding this popup does not release a grab it never
  // had.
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
  // An owner of 0, or one that is not found, becomes None, which makes the window an ordinary one
  // again.
  window->set_dialog_of(owner_window != nullptr ? owner_window->xid : None, true);
}

void X11Display::activate(DisplayWindowId id) {
  TopLevel* window = find(id);
  if (window == nullptr || !window->visible || !live()) {
    return;
  }
  // With a window manager, stacking and focus are its decision, so it is only asked. Without one,
  // both are done here directly.
  if (!connection_->has_window_manager()) {
    XRaiseWindow(connection_->display(), window->xid);
    give_focus(*window);
    return;
  }
  ask_to_activate(*connection_, window->xid, last_time_);
}

void X11Display::present(DisplayWindowId id, const Surface& pixels, const Rect& dirty) {
  TopLevel* window = find(id);
  if (window == nullptr || !live()) {
    return;
  }
  // The image is updated even while the window is unmapped, so that the Expose after mapping has
  // pixels to show.
  window->image.update(pixels, dirty, scale_.factor());
  if (window->mapped) {
    put_pixels(*window, scale_.to_device(dirty));
  }
}

void X11Display::put_pixels(TopLevel& window, const Rect& part) {
  window.image.put(window.xid, window.gc, part);
  // Exposes before the first present() find an empty image and do not count. The first real pixels
  // set input_method_due_ once, and wait() acts on it when no events are pending.
  if (!painted_ && !window.image.empty()) {
    painted_ = true;
    input_method_due_ = true;
  }
}

void X11Display::beep() {
  if (live()) {
    XBell(connection_->display(), 0);
    // The bell request would otherwise sit in Xlib's buffer until the next flush, and sound late.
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

// The manager moves the window itself, following the pointer from the press on (where it really
// was, in the server's pixels: a logical position would be up to N - 1 pixels off), with its own
// snapping and limits. Our implicit grab of the pointer must end first, or it could not take it.
bool X11Display::begin_move(DisplayWindowId id) {
  TopLevel* window = find(id);
  // Everything is checked before the pointer is touched, so after `false` the implicit grab still
  // stands and drag events keep coming.
  if (window == nullptr || window->popup || !live() ||
      !connection_->window_manager_supports(connection_->atoms().net_wm_moveresize)) {
    return false;
  }
  ::Display* display = connection_->display();
  XUngrabPointer(display, last_time_);
  ask_to_move(*connection_, window->xid, last_press_.x_root, last_press_.y_root,
              static_cast<int>(last_press_.button));
  // Sent at once, because the pointer may already be moving and the manager follows it only after
  // reading the request.
  XFlush(display);
  return true;
}

void X11Display::set_caret(DisplayWindowId id, const Rect& caret) {
  if (TopLevel* window = find(id); window != nullptr && live()) {
    // The caret is placed inside the X window, which is measured in device pixels, not logical
    // ones.
    const Rect at = scale_.to_device(caret);
    keyboard_.set_caret(window->xid, at.left, at.top, at.height());
  }
}

// The desktop learns of the launch before the program starts, with the time of the press that
// launched it, which the program passes on in its first window (_NET_STARTUP_ID).
LaunchHandoff X11Display::begin_launch(const LaunchRequest& request) {
  if (!live()) {
    return {};
  }
  const std::string id = new_startup_id(connection_->program_name(), ++launches_, user_time_);
  std::vector<StartupKey> keys = {{"ID", id},
                                  {"NAME", request.name},
                                  {"BIN", request.binary},
                                  {"SCREEN", std::to_string(connection_->screen())}};
  if (std::optional<long> desktop = connection_->current_desktop()) {
    keys.push_back({"DESKTOP", std::to_string(*desktop)});
  }
  if (user_time_ != CurrentTime) {
    keys.push_back({"TIMESTAMP", std::to_string(user_time_)});
  }
  send_startup_message(*connection_, helper_, startup_message("new", keys));
  return {id, {"DESKTOP_STARTUP_ID=" + id}};
}

void X11Display::end_launch(const std::string& id) {
  if (live()) {
    complete_startup(*connection_, helper_, id);
  }
}

}  // namespace x11

std::unique_ptr<Display> make_x11_display(const std::string& program_name, std::string* error) {
  // The steps of open() write through `error` without testing it, so a caller who passed nullptr
  // gets a string that is thrown away.
  std::string ignored;
  return x11::X11Display::open(program_name, error != nullptr ? error : &ignored);
}

}  // namespace platform
