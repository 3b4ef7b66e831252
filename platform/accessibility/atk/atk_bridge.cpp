/*
 * Change reports enter at notify(), which hands each to a handler; the handler asks the host for
 * the node's present state and emits ATK signals about it. For text, caret, name and children, the
 * cache's per-node memory holds what was last told, so a report that changes nothing there emits
 * nothing. start() builds in a fixed order (pump, root object, hooks, bus adaptor), and stop()
 * closes the adaptor and the hooks before it deletes the bridge. Nodes are looked up by id for
 * each report, so the handlers keep no ATK pointers between calls.
 */
#include "accessibility/atk/atk_bridge.h"

#include <atk-bridge.h>

#include <algorithm>

#include "accessibility/atk/atk_util_hooks.h"
#include "accessibility/atk/text_change.h"
#include "accessibility/atk/text_offsets.h"

namespace platform::a11y {

namespace {

// Position and length are counted in characters while the text itself is UTF-8 bytes: an inserted
// "é" is two bytes long but is sent with length 1.
void emit_text_signal(AtkObject* object, const char* signal, glong position,
                      const std::string& text) {
  g_signal_emit_by_name(object, signal, static_cast<gint>(position),
                        static_cast<gint>(character_count(text)), text.c_str());
}

}  // namespace

AtkBridge::AtkBridge(AccessibleHost& host)
    : host_(host),
      toolkit_name_(to_string(host.toolkit_name())),
      toolkit_version_(to_string(host.toolkit_version())),
      cache_(host) {}

std::unique_ptr<AtkBridge> AtkBridge::start(AccessibleHost& host) {
  std::unique_ptr<AtkBridge> bridge(new AtkBridge(host));
  if (!bridge->pump_.ok())
    return nullptr;
  AtkObject* root = bridge->cache_.root();
  // The hooks come before the adaptor because atk-bridge asks ATK for the root and adds its
  // listeners while it starts. They keep the two name pointers, which point into the bridge's own
  // strings, so they must be removed before the bridge is freed, on the failure path too.
  install_atk_util_hooks(root, bridge->toolkit_name_.c_str(), bridge->toolkit_version_.c_str());
  if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) {
    remove_atk_util_hooks();
    return nullptr;
  }
  // With an empty remembered list, children() takes every present top-level window for a new one
  // and announces it to the bus just joined.
  bridge->cache_.memory(kRootNode).children.clear();
  bridge->children(kRootNode);
  bridge->pump_.run();
  return bridge;
}

AtkBridge::~AtkBridge() = default;

// The adaptor shuts down while the cache and its objects still exist. The bridge is gone on
// return, so the caller must not use the pointer again.
void AtkBridge::stop() {
  atk_bridge_adaptor_cleanup();
  remove_atk_util_hooks();
  delete this;
}

void AtkBridge::notify(const BridgeEvent& event) {
  switch (event.kind) {
    case BridgeEvent::Kind::focus:
      focus(event.node);
      break;
    case BridgeEvent::Kind::state:
      state(event.node, event.state, event.on);
      break;
    case BridgeEvent::Kind::text:
      text(event.node);
      break;
    case BridgeEvent::Kind::caret:
      caret(event.node);
      break;
    case BridgeEvent::Kind::name:
      name(event.node);
      break;
    case BridgeEvent::Kind::children:
      children(event.node);
      break;
    case BridgeEvent::Kind::window_opened:
      window_signal(event.node, "create");
      break;
    case BridgeEvent::Kind::window_closed:
      window_signal(event.node, "destroy");
      break;
    case BridgeEvent::Kind::window_activated:
      // The active state is told before the window signal, so a listener to the latter finds the
      // state change already sent.
      state(event.node, kActive, true);
      window_signal(event.node, "activate");
      break;
    case BridgeEvent::Kind::window_deactivated:
      state(event.node, kActive, false);
      window_signal(event.node, "deactivate");
      break;
    case BridgeEvent::Kind::destroyed:
      destroyed(event.node);
      break;
  }
  // What the signals queued for the bus goes out on the pump's next turn, when the program's loop
  // is idle again: never from inside the window procedure that reported the change.
}

void AtkBridge::focus(NodeId node) {
  // A repeated report for the same node is dropped here. kRootNode in focused_ stands for no
  // focus, which is why it gets no "focus lost" signal.
  if (node == focused_)
    return;
  AtkObject* old = focused_ == kRootNode ? nullptr : cache_.find(focused_);
  if (old != nullptr)
    atk_object_notify_state_change(old, ATK_STATE_FOCUSED, FALSE);
  focused_ = node;
  AtkObject* object = cache_.get(node);
  if (object == nullptr)
    return;
  atk_object_notify_state_change(object, ATK_STATE_FOCUSED, TRUE);
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  atk_focus_tracker_notify(object);  // the older "focus:" event, which some readers still follow
  G_GNUC_END_IGNORE_DEPRECATIONS
}

void AtkBridge::state(NodeId node, std::uint32_t state, bool on) {
  AtkObject* object = cache_.get(node);
  if (object == nullptr)
    return;
  atk_object_notify_state_change(object, atk_state_of(static_cast<State>(state)), on);
  // ATK keeps "enabled" and "sensitive" apart while the host has one flag for both, so the two
  // must change together.
  if (state == kEnabled)
    atk_object_notify_state_change(object, ATK_STATE_SENSITIVE, on);
}

void AtkBridge::text(NodeId node) {
  AtkObject* object = cache_.find(node);
  if (object == nullptr) {
    cache_.get(node);  // from now on its changes are told
    return;
  }
  NodeMemory& memory = cache_.memory(node);
  const std::string now = to_string(host_.text(node));
  if (now != memory.text) {
    // memory.selection is still the one from before the edit, since caret() refreshes it only at
    // the end. Removal is signalled before insertion, both at the same position: "cat" to "cut"
    // removes "a" at 1, then inserts "u" at 1.
    const TextChange change = text_change(memory.text, now, memory.selection);
    memory.text = now;
    if (!change.removed.empty())
      emit_text_signal(object, "text-remove::system", change.position, change.removed);
    if (!change.inserted.empty())
      emit_text_signal(object, "text-insert::system", change.position, change.inserted);
  }
  caret(node);
}

void AtkBridge::caret(NodeId node) {
  AtkObject* object = cache_.get(node);
  if (object == nullptr || !ATK_IS_TEXT(object))
    return;
  NodeMemory& memory = cache_.memory(node);
  // Stored even when the caret has not moved, because the next text() needs the latest selection
  // to tell what an edit replaced.
  memory.selection = host_.selection(node);
  const std::size_t caret_byte = host_.caret(node);
  const int caret = static_cast<int>(character_offset(to_string(host_.text(node)), caret_byte));
  if (caret == memory.caret)
    return;
  memory.caret = caret;
  g_signal_emit_by_name(object, "text-caret-moved", caret);
}

void AtkBridge::name(NodeId node) {
  AtkObject* object = cache_.find(node);
  if (object == nullptr)
    return;
  NodeMemory& memory = cache_.memory(node);
  const std::string now = to_string(host_.name(node));
  if (now == memory.name)
    return;
  memory.name = now;
  g_object_notify(G_OBJECT(object), "accessible-name");
}

void AtkBridge::children(NodeId node) {
  AtkObject* parent = cache_.get(node);
  if (parent == nullptr)
    return;
  std::vector<NodeId> now;
  for (int i = 0, n = host_.child_count(node); i < n; ++i)
    now.push_back(host_.child_at(node, i));
  NodeMemory& memory = cache_.memory(node);
  // This must be a copy: the next line overwrites the list it comes from, and both loops compare
  // old with new.
  const std::vector<NodeId> before = memory.children;
  memory.children = now;
  // Removals run from the back so that each index still fits a list from which the later ones are
  // already gone: {1,2,3,4} to {1,4} removes index 2, then 1. Additions run forwards, so each
  // index is the child's final place. A node in both lists gives no signal.
  for (std::size_t i = before.size(); i-- > 0;) {
    AtkObject* gone = cache_.find(before[i]);
    if (gone != nullptr && std::find(now.begin(), now.end(), before[i]) == now.end())
      g_signal_emit_by_name(parent, "children-changed::remove", static_cast<gint>(i), gone);
  }
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (std::find(before.begin(), before.end(), now[i]) == before.end()) {
      if (AtkObject* added = cache_.get(now[i]))
        g_signal_emit_by_name(parent, "children-changed::add", static_cast<gint>(i), added);
    }
  }
}

void AtkBridge::window_signal(NodeId node, const char* signal) {
  AtkObject* object = cache_.get(node);
  // These signals belong to the AtkWindow interface, so an object without it is skipped.
  if (object != nullptr && ATK_IS_WINDOW(object))
    g_signal_emit_by_name(object, signal);
}

void AtkBridge::destroyed(NodeId node) {
  const std::uint16_t window = window_of(node);
  // A top-level window leaves the application's children first, while its object still exists.
  std::vector<NodeId>& listed = cache_.memory(kRootNode).children;
  auto it = std::find(listed.begin(), listed.end(), node);
  if (it != listed.end()) {
    if (AtkObject* gone = cache_.find(node))
      g_signal_emit_by_name(cache_.root(), "children-changed::remove",
                            static_cast<gint>(it - listed.begin()), gone);
    listed.erase(it);
  }
  // Focus anywhere in the destroyed window is reset, so the next focus() does not look up a node
  // the cache is about to forget.
  if (window_of(focused_) == window)
    focused_ = kRootNode;
  cache_.forget_window(window);
}

}  // namespace platform::a11y

// The C linkage gives the module a plain symbol name to be loaded by. The version is compared
// before the host is touched, as a mismatch means its virtual methods may be laid out differently.
// The caller owns the result and ends it with stop().
extern "C" __attribute__((visibility("default"))) platform::a11y::AccessibilityBridge*
riveroduzu_atk_start(platform::a11y::AccessibleHost* host, int abi_version) {
  if (host == nullptr || abi_version != platform::a11y::kBridgeAbiVersion)
    return nullptr;
  return platform::a11y::AtkBridge::start(*host).release();
}
