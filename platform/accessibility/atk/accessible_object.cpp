/*
 * Presents the host's nodes to ATK as GObjects. ObjectCache makes an object when a node is first
 * asked for, and the functions set in class_init answer ATK by passing the object's node to the
 * host. The node's role at that moment picks the GType, which fixes the interfaces for the
 * object's life. The cache owns one reference per object and lends it out, so a function that must
 * give its caller a reference adds one. Objects reach the host through their cache, which must
 * therefore outlive calls on them.
 */
#include "accessibility/atk/accessible_object.h"

#include <bit>

namespace platform::a11y {

namespace {

// The bits combine into the key and name suffix of a GType: a text field has 1 + 2 + 4 = 7 and
// becomes "RiverAccessible7".
enum InterfaceBits : unsigned {
  kComponent = 1,
  kText = 2,
  kEditableText = 4,
  kAction = 8,
  kWindow = 16,
};

// Depends on the role alone, so a read-only field gets kEditableText too; the host's replace_text
// refuses the change when it is called.
unsigned interfaces_of(Role role) {
  switch (role) {
    case Role::application:
      return 0;
    case Role::frame:
    case Role::dialog:
    case Role::alert:
      return kComponent | kWindow;
    case Role::text:
      return kComponent | kText | kEditableText;
    case Role::label:
      return kComponent | kText;
    case Role::push_button:
    case Role::check_box:
    case Role::radio_button:
    case Role::combo_box:
      return kComponent | kAction;
    default:
      return kComponent;
  }
}

// ref_state_set passes on just the states in this list, so a new State must be added here to reach
// ATK.
constexpr State kAllStates[] = {kEnabled,  kFocusable,  kFocused,    kCheckable, kChecked,
                                kEditable, kReadOnly,   kSingleLine, kMultiLine, kExpandable,
                                kExpanded, kSelectable, kSelected,   kVisible,   kShowing,
                                kActive,   kModal,      kDefault,    kPressed};

// ATK hands out the object's own name and description fields; each read refreshes them.
const gchar* keep_in(gchar*& field, TextView text) {
  // The caller may use the returned pointer until the next read of the same field, which frees it.
  // The text is copied because the host's view lasts only until its next answer.
  g_free(field);
  field = g_strdup(to_string(text).c_str());
  return field;
}

const gchar* get_name(AtkObject* object) {
  RiverAccessible* a = river_accessible(object);
  return keep_in(object->name, host_of(a).name(a->node));
}

const gchar* get_description(AtkObject* object) {
  RiverAccessible* a = river_accessible(object);
  return keep_in(object->description, host_of(a).description(a->node));
}

AtkObject* get_parent(AtkObject* object) {
  RiverAccessible* a = river_accessible(object);
  // The host names the root as the root's own parent, so without this test a climb to the top
  // would never end.
  if (a->node == kRootNode)
    return nullptr;
  return a->cache->get(host_of(a).parent(a->node));
}

gint get_n_children(AtkObject* object) {
  RiverAccessible* a = river_accessible(object);
  return host_of(a).child_count(a->node);
}

AtkObject* ref_child(AtkObject* object, gint index) {
  RiverAccessible* a = river_accessible(object);
  const NodeId child = host_of(a).child_at(a->node, index);
  AtkObject* found = child == kRootNode ? nullptr : a->cache->get(child);
  // ATK's ref_child hands its caller a reference to release, so one is added and the cache keeps
  // its own.
  return found ? ATK_OBJECT(g_object_ref(found)) : nullptr;
}

gint get_index_in_parent(AtkObject* object) {
  RiverAccessible* a = river_accessible(object);
  return host_of(a).index_in_parent(a->node);
}

AtkRole get_role(AtkObject* object) {
  RiverAccessible* a = river_accessible(object);
  return atk_role_of(host_of(a).role(a->node));
}

AtkStateSet* ref_state_set(AtkObject* object) {
  RiverAccessible* a = river_accessible(object);
  AtkStateSet* set = atk_state_set_new();
  AccessibleHost& host = host_of(a);
  // Others may still hold an object whose node is gone. The host would report 0 states for it, the
  // same as for the root, so existence is asked first.
  if (!host.exists(a->node)) {
    atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
    return set;
  }
  const std::uint32_t states = host.states(a->node);
  for (State s : kAllStates) {
    if (states & s)
      atk_state_set_add_state(set, atk_state_of(s));
  }
  // ATK has a separate state for sensitive where the host has the single flag kEnabled, so that
  // flag sets both.
  if (states & kEnabled)
    atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
  return set;
}

void add_relation(AtkRelationSet* set, ObjectCache& cache, AtkRelationType type, NodeId target) {
  if (target == kRootNode)
    return;
  if (AtkObject* object = cache.get(target))
    atk_relation_set_add_relation_by_type(set, type, object);
}

AtkRelationSet* ref_relation_set(AtkObject* object) {
  RiverAccessible* a = river_accessible(object);
  AtkRelationSet* set = atk_relation_set_new();
  add_relation(set, *a->cache, ATK_RELATION_LABELLED_BY, host_of(a).labelled_by(a->node));
  add_relation(set, *a->cache, ATK_RELATION_LABEL_FOR, host_of(a).label_for(a->node));
  return set;
}

// The caller frees the list with its names and values, so each piece is allocated with GLib.
AtkAttributeSet* get_attributes(AtkObject* object) {
  auto* attribute = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
  attribute->name = g_strdup("toolkit");
  attribute->value = g_strdup(atk_get_toolkit_name());
  return g_slist_append(nullptr, attribute);
}

// Runs for the base type only; the types made by type_for inherit these functions because GObject
// copies the parent's class structure.
void class_init(gpointer klass, gpointer) {
  auto* atk = ATK_OBJECT_CLASS(klass);
  atk->get_name = get_name;
  atk->get_description = get_description;
  atk->get_parent = get_parent;
  atk->get_n_children = get_n_children;
  atk->ref_child = ref_child;
  atk->get_index_in_parent = get_index_in_parent;
  atk->get_role = get_role;
  atk->ref_state_set = ref_state_set;
  atk->ref_relation_set = ref_relation_set;
  atk->get_attributes = get_attributes;
}

GType base_type() {
  static GType type = 0;  // GType registrations are process-wide by GLib's design
  // A type name can be registered just once in a process, so the result is kept across caches.
  if (type == 0) {
    GTypeInfo info{};
    info.class_size = sizeof(AtkObjectClass);
    info.class_init = class_init;
    info.instance_size = sizeof(RiverAccessible);
    type = g_type_register_static(ATK_TYPE_OBJECT, "RiverAccessible", &info, G_TYPE_FLAG_NONE);
  }
  return type;
}

template <class Iface>
void add_interface(GType type, GType interface, void (*init)(Iface*)) {
  GInterfaceInfo info{};
  // GLib passes one untyped pointer to an interface initialiser, so the typed function travels as
  // interface_data and is cast back to its exact type before the call.
  info.interface_init = [](gpointer iface, gpointer data) {
    reinterpret_cast<void (*)(Iface*)>(data)(static_cast<Iface*>(iface));
  };
  info.interface_data = reinterpret_cast<gpointer>(init);
  g_type_add_interface_static(type, interface, &info);
}

// add_interface calls its initialiser without a null test, so AtkWindow, which is wanted for its
// signals, gets an empty one.
void no_window_methods(AtkWindowIface*) {}

GType type_for(unsigned interfaces) {
  static std::map<unsigned, GType> types;  // process-wide, as GType registrations are
  if (auto it = types.find(interfaces); it != types.end())
    return it->second;
  const std::string name = "RiverAccessible" + std::to_string(interfaces);
  GTypeInfo info{};
  info.class_size = sizeof(AtkObjectClass);
  info.instance_size = sizeof(RiverAccessible);
  const GType type = g_type_register_static(base_type(), name.c_str(), &info, G_TYPE_FLAG_NONE);
  // GObject accepts new interfaces only until the class is initialised, so they are added here,
  // before the first object of the type is made.
  if (interfaces & kComponent)
    add_interface(type, ATK_TYPE_COMPONENT, init_component_interface);
  if (interfaces & kText)
    add_interface(type, ATK_TYPE_TEXT, init_text_interface);
  if (interfaces & kEditableText)
    add_interface(type, ATK_TYPE_EDITABLE_TEXT, init_editable_text_interface);
  if (interfaces & kAction)
    add_interface(type, ATK_TYPE_ACTION, init_action_interface);
  if (interfaces & kWindow)
    add_interface(type, ATK_TYPE_WINDOW, no_window_methods);
  types[interfaces] = type;
  return type;
}

}  // namespace

RiverAccessible* river_accessible(gpointer object) {
  // Types from type_for derive from the base type, so this one test accepts every interface set.
  if (object == nullptr || !G_TYPE_CHECK_INSTANCE_TYPE(object, base_type()))
    return nullptr;
  return static_cast<RiverAccessible*>(object);
}

AccessibleHost& host_of(RiverAccessible* accessible) {
  return accessible->cache->host();
}

std::string to_string(TextView text) {
  return text.data ? std::string(text.data, text.size) : std::string();
}

ObjectCache::ObjectCache(AccessibleHost& host) : host_(host) {}

ObjectCache::~ObjectCache() {
  for (auto& [node, object] : objects_)
    g_object_unref(object);
}

AtkObject* ObjectCache::find(NodeId node) {
  auto it = objects_.find(node);
  return it == objects_.end() ? nullptr : it->second;
}

AtkObject* ObjectCache::get(NodeId node) {
  // A known object is returned without asking the host, so one for a destroyed window stays
  // reachable until forget_window is called.
  if (AtkObject* known = find(node))
    return known;
  if (!host_.exists(node))
    return nullptr;
  const Role role = host_.role(node);
  auto* object = static_cast<AtkObject*>(g_object_new(type_for(interfaces_of(role)), nullptr));
  RiverAccessible* a = river_accessible(object);
  // The class functions read both fields, so they are set before the object is handed out.
  a->node = node;
  a->cache = this;
  object->role = atk_role_of(role);
  // The root is excluded by name because the host gives it itself as parent; otherwise it would
  // count as a window.
  object->layer =
      node != kRootNode && host_.parent(node) == kRootNode ? ATK_LAYER_WINDOW : ATK_LAYER_WIDGET;
  objects_[node] = object;
  // Later changes are told as differences from these first values. Each is copied before the next
  // question, since the host's answers share one buffer.
  NodeMemory& remembered = memory_[node];
  remembered.text = to_string(host_.text(node));
  remembered.name = to_string(host_.name(node));
  return object;
}

// A window's parts share its number and go together: a combo box with three items, all with
// objects, gives back five nodes, counting its list.
std::vector<NodeId> ObjectCache::forget_window(std::uint16_t window) {
  std::vector<NodeId> gone;
  for (auto it = objects_.begin(); it != objects_.end();) {
    if (it->first != kRootNode && window_of(it->first) == window) {
      // Listeners are told while the cache's reference still keeps the object alive; the release
      // after it may free the object.
      atk_object_notify_state_change(it->second, ATK_STATE_DEFUNCT, TRUE);
      g_object_unref(it->second);
      gone.push_back(it->first);
      memory_.erase(it->first);
      it = objects_.erase(it);
    } else {
      ++it;
    }
  }
  return gone;
}

}  // namespace platform::a11y
