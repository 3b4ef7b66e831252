/*
 * Turns the window system's hook calls into bridge events, and decides from the message loop's
 * idle calls when there is a bridge to receive them. The hooks may fire in any phase: send() drops
 * an event while bridge_ is null. Idle calls move phase_ from before_first_present through
 * watching to running, or to off when a step fails. active_ and open_combo_ remember the active
 * window and the open combo box, so that a later change can also be told for the one that was
 * left.
 */
#include "accessibility/accessibility_service.h"

#include <strings.h>

#include <cstdlib>
#include <utility>

#include "accessibility/accessible_parts.h"
#include "accessibility/bridge_loader.h"
#include "accessibility/bus_status.h"
#include "accessibility/window_roles.h"
#include "controls/list_box.h"
#include "kernel/diagnostics.h"
#include "platform/win16.h"
#include "user/user_state.h"
#include "user/window_manager.h"

namespace platform::a11y {

namespace {

// How long the start may wait for the session bus's answer.
constexpr int kStatusTimeoutMs = 1000;

// The default bridge starter. Either failure gives nullptr: without an entry point the error text
// is left to the loader, otherwise it is set here.
AccessibilityBridge* start_module(AccessibleHost* host, std::string* error) {
  StartBridgeFunction start = load_bridge_module(error);
  if (start == nullptr)
    return nullptr;
  AccessibilityBridge* bridge = start(host, kBridgeAbiVersion);
  if (bridge == nullptr)
    *error = "the ATK module could not join the accessibility bus";
  return bridge;
}

// Class names are compared without regard to case, and a window without a class is no list.
bool is_drop_down_list(const Window& w) {
  return w.window_class &&
         strcasecmp(w.window_class->name.c_str(), controls::kDropDownListClass) == 0;
}

// The combo box of `top` whose list is open now, if any.
HWND dropped_combo_in(HWND top) {
  Window* t = window(top);
  if (t == nullptr)
    return HWND();
  // Only direct children of `top` are asked, so a combo box nested deeper is not found.
  for (HWND c : t->children) {
    Window* w = window(c);
    if (w && role_of(*w) == Role::combo_box && SendMessage(c, CB_GETDROPPEDSTATE, 0, 0))
      return c;
  }
  return HWND();
}

}  // namespace

// tree_ is built from the member because the parameter has been moved from by then; this relies on
// application_name_ being declared before tree_.
AccessibilityService::AccessibilityService(std::string application_name, BridgeStarter start_bridge)
    : application_name_(std::move(application_name)),
      start_bridge_(start_bridge ? std::move(start_bridge) : start_module),
      tree_(application_name_) {
  set_accessibility_events(this);
}

AccessibilityService::~AccessibilityService() {
  // The hooks are disconnected first, so none can reach the bridge once it is being stopped.
  set_accessibility_events(nullptr);
  if (bridge_ != nullptr)
    bridge_->stop();
}

bool AccessibilityService::first_present_done() const {
  for (HWND h : windows().top_levels()) {
    if (Window* w = window(h); w && w->on_display && w->visible())
      return true;
  }
  return false;
}

void AccessibilityService::ask_the_bus() {
  // Without a session bus nobody listens, and none is started for the question.
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0')
    status_ = AccessibilityStatusWatch::start(address, kStatusTimeoutMs);
  if (status_ == nullptr) {
    // Final as far as the loop is concerned: loop_idle() does nothing more in this phase, so the
    // bus is not asked again.
    phase_ = Phase::off;
    return;
  }
  // The connection stays open to hear the switch change; its descriptor wakes the loop.
  UserState::current().display().watch_fd(status_->fd());
  // Set before start_now(), which replaces it with running or off; set afterwards, it would undo
  // that result.
  phase_ = Phase::watching;
  if (status_->status().wanted())
    start_now();
}

void AccessibilityService::start_now() {
  // Off is assumed until the bridge exists, so both early returns below leave no retry to the
  // loop. When called directly, without status_, the check of the bus is skipped.
  phase_ = Phase::off;
  if (status_ && !status_->accessibility_bus_answers(kStatusTimeoutMs)) {
    say("no screen-reader support: the accessibility bus does not answer");
    return;
  }
  std::string error;
  bridge_ = start_bridge_(&tree_, &error);
  if (bridge_ == nullptr) {
    say("no screen-reader support: " + error);
    return;
  }
  phase_ = Phase::running;
  UserState::current().display().watch_fd(bridge_->wait_fd());
  // Events before this point were dropped, so the present state is caught up with: the active
  // window is only remembered, the focus is told.
  active_ = GetActiveWindow();
  if (HWND focus = GetFocus())
    send(BridgeEvent::Kind::focus, node_of_window(focus));
}

void AccessibilityService::loop_idle() {
  if (status_)
    status_->read_changes();  // heard, so that its descriptor does not stay readable
  switch (phase_) {
    case Phase::before_first_present:
      if (first_present_done())
        ask_the_bus();
      return;
    case Phase::watching:
      // status_ is set here, since ask_the_bus() enters this phase only once it has a connection.
      if (status_->status().wanted())
        start_now();
      return;
    case Phase::running:
      bridge_->dispatch();
      return;
    case Phase::off:
      return;
  }
}

void AccessibilityService::send(BridgeEvent::Kind kind, NodeId node, std::uint32_t state, bool on) {
  if (bridge_ == nullptr)
    return;
  bridge_->notify(BridgeEvent{kind, node, state, on});
}

// While a list is open, the reader follows its selected item as the focus; the keyboard focus
// itself stays in the box's field, where it is given back when the list closes.
void AccessibilityService::combo_list_shown(HWND top, bool open) {
  // A closed list can no longer be found by asking, so closing takes the remembered box and clears
  // it in the same step; a second close then finds nothing to report.
  const HWND combo = open ? dropped_combo_in(top) : std::exchange(open_combo_, HWND());
  if (!window(combo))
    return;
  if (open)
    open_combo_ = combo;
  send(BridgeEvent::Kind::state, node_of_window(combo), kExpanded, open);
  send(BridgeEvent::Kind::children, node_of(combo.value, kListPart));
  if (open)
    tell_selected_item(combo);
  else if (HWND focus = GetFocus())
    send(BridgeEvent::Kind::focus, node_of_window(focus));
}

void AccessibilityService::tell_selected_item(HWND combo) {
  const LRESULT item = SendMessage(combo, CB_GETCURSEL, 0, 0);
  // Item parts are numbered from 1, so item 0 becomes part 1. A negative answer means no selection
  // and sends nothing.
  if (item >= 0)
    send(BridgeEvent::Kind::focus, node_of(combo.value, static_cast<std::uint16_t>(item + 1)));
}

void AccessibilityService::window_shown(HWND hwnd, bool visible) {
  Window* w = window(hwnd);
  if (bridge_ == nullptr || w == nullptr)
    return;
  if (w->is_child()) {
    send(BridgeEvent::Kind::state, node_of_window(hwnd), kShowing, visible);
    return;
  }
  // A drop-down list is a window of its own but is reported as part of its combo box, looked for
  // in the list's owner; it must be caught before the top-level events below.
  if (is_drop_down_list(*w)) {
    combo_list_shown(w->owner, visible);
    return;
  }
  send(BridgeEvent::Kind::children, kRootNode);
  send(visible ? BridgeEvent::Kind::window_opened : BridgeEvent::Kind::window_closed,
       node_of_window(hwnd));
  if (role_of(*w) == Role::menu)
    menu_shown(*w, visible);
}

// A menu takes no focus from the window system, yet a reader follows its highlight as the focus,
// and then the focus back where it was.
void AccessibilityService::menu_shown(const Window& popup, bool visible) {
  if (visible)
    menu_item_highlighted(popup.handle, menu_highlighted_item(popup));
  else if (HWND focus = GetFocus())
    send(BridgeEvent::Kind::focus, node_of_window(focus));
}

void AccessibilityService::window_destroyed(HWND hwnd) {
  // Forgotten before the event goes out, so that neither a later activation nor the closing of a
  // list refers to a window that is gone.
  if (active_ == hwnd)
    active_ = HWND();
  if (open_combo_ == hwnd)
    open_combo_ = HWND();
  send(BridgeEvent::Kind::destroyed, node_of_window(hwnd));
}

void AccessibilityService::window_enabled(HWND hwnd) {
  send(BridgeEvent::Kind::state, node_of_window(hwnd), kEnabled, IsWindowEnabled(hwnd) != FALSE);
}

void AccessibilityService::text_changed(HWND hwnd) {
  Window* w = window(hwnd);
  if (bridge_ == nullptr || w == nullptr)
    return;
  // A field's text is its content, while the text of other windows, such as a label or button,
  // serves as their name.
  const bool field = role_of(*w) == Role::text;
  send(field ? BridgeEvent::Kind::text : BridgeEvent::Kind::name, node_of_window(hwnd));
  // Stepping through an open list puts each item's text in the field.
  if (field && w->parent == open_combo_ && open_combo_)
    tell_selected_item(open_combo_);
}

// Moving from window A to B sends deactivated for A, if it still exists, then activated for B;
// moving within A sends neither.
void AccessibilityService::track_active_window(HWND top) {
  if (top == active_)
    return;
  if (window(active_))
    send(BridgeEvent::Kind::window_deactivated, node_of_window(active_));
  active_ = top;
  send(BridgeEvent::Kind::window_activated, node_of_window(top));
}

void AccessibilityService::focus_changed(HWND now) {
  // Losing the focus to no window returns here with active_ unchanged, so regaining it in the same
  // top-level window does not report another activation.
  if (bridge_ == nullptr || window(now) == nullptr)
    return;
  // Goes first, so the window's activation is told before the focus inside it.
  track_active_window(top_level_of(now));
  send(BridgeEvent::Kind::focus, node_of_window(now));
}

void AccessibilityService::caret_moved(HWND hwnd) {
  send(BridgeEvent::Kind::caret, node_of_window(hwnd));
}

// Any answer but 0 counts as checked, so the third state of a three-state box (2) does too.
void AccessibilityService::check_changed(HWND hwnd) {
  send(BridgeEvent::Kind::state, node_of_window(hwnd), kChecked,
       SendMessage(hwnd, BM_GETCHECK, 0, 0) != 0);
}

// Uses the same numbering from 1 as list items: item 2 becomes part 3. With -1 nothing is
// highlighted and nothing is sent.
void AccessibilityService::menu_item_highlighted(HWND popup, int item) {
  if (item >= 0)
    send(BridgeEvent::Kind::focus, node_of(popup.value, static_cast<std::uint16_t>(item + 1)));
}

}  // namespace platform::a11y
