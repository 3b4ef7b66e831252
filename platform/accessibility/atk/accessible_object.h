// The ATK objects that stand for the nodes of the program's accessible tree.
//
// Each node the desktop asks about gets one AtkObject, made when first needed and kept by the
// cache until its window is destroyed. The object knows only its node and its cache; everything
// it reports is asked of the host when asked of it. Its GType implements the ATK interfaces its
// role needs (text for fields and labels, actions for buttons, the window signals for top-level
// windows), one GType for each such set.
#pragma once

#include <atk/atk.h>

#include <map>
#include <string>
#include <vector>

#include "accessibility/bridge_abi.h"

namespace platform::a11y {

class ObjectCache;

struct RiverAccessible {
  AtkObject parent;
  NodeId node;
  ObjectCache* cache;
};

RiverAccessible* river_accessible(gpointer object);  // nullptr for another kind of object
AccessibleHost& host_of(RiverAccessible* accessible);
std::string to_string(TextView text);

// Remembers what was last told about a node, so changes are reported as differences.
struct NodeMemory {
  std::string text;
  int caret = -1;       // in characters
  TextRange selection;  // in bytes, as last seen
  std::vector<NodeId> children;
  std::string name;
};

class ObjectCache {
 public:
  explicit ObjectCache(AccessibleHost& host);
  ~ObjectCache();
  ObjectCache(const ObjectCache&) = delete;
  ObjectCache& operator=(const ObjectCache&) = delete;

  AccessibleHost& host() { return host_; }
  AtkObject* root() { return get(kRootNode); }
  // The node's object (borrowed), made when first asked for; nullptr for a node that is gone.
  AtkObject* get(NodeId node);
  AtkObject* find(NodeId node);  // only one that exists already
  NodeMemory& memory(NodeId node) { return memory_[node]; }
  // Every node of the window is gone: their objects are marked defunct and let go.
  std::vector<NodeId> forget_window(std::uint16_t window);

 private:
  AccessibleHost& host_;
  std::map<NodeId, AtkObject*> objects_;  // each holds one reference
  std::map<NodeId, NodeMemory> memory_;
};

// Filled in by the interface files.
void init_component_interface(AtkComponentIface* iface);
void init_text_interface(AtkTextIface* iface);
void init_editable_text_interface(AtkEditableTextIface* iface);
void init_action_interface(AtkActionIface* iface);

AtkRole atk_role_of(Role role);
AtkStateType atk_state_of(State state);

}  // namespace platform::a11y
