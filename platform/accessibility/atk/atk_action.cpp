// AtkAction: a button's click, a combo box's opening and closing.
#include "accessibility/atk/accessible_object.h"

namespace platform::a11y {

namespace {

// The action's name, kept with the object so the pointer ATK hands out stays valid.
const gchar* action_name(AtkAction* action) {
  RiverAccessible* a = river_accessible(action);
  static const char kQuark[] = "river-action-name";
  std::string name = to_string(host_of(a).action_name(a->node));
  g_object_set_data_full(G_OBJECT(action), kQuark, g_strdup(name.c_str()), g_free);
  return static_cast<const gchar*>(g_object_get_data(G_OBJECT(action), kQuark));
}

gint get_n_actions(AtkAction* action) {
  RiverAccessible* a = river_accessible(action);
  return host_of(a).action_name(a->node).size > 0 ? 1 : 0;
}

gboolean do_action(AtkAction* action, gint index) {
  RiverAccessible* a = river_accessible(action);
  return index == 0 && host_of(a).do_action(a->node) ? TRUE : FALSE;
}

const gchar* get_name(AtkAction* action, gint index) {
  return index == 0 ? action_name(action) : nullptr;
}

const gchar* get_description(AtkAction*, gint) {
  return nullptr;
}

}  // namespace

void init_action_interface(AtkActionIface* iface) {
  iface->get_n_actions = get_n_actions;
  iface->do_action = do_action;
  iface->get_name = get_name;
  iface->get_localized_name = get_name;
  iface->get_description = get_description;
}

}  // namespace platform::a11y
