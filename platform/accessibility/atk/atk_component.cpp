// AtkComponent: where a node is on the screen, and taking the focus.
#include "accessibility/atk/accessible_object.h"

namespace platform::a11y {

namespace {

// Climbs until the parent is the root, which gives the window holding the node; the root itself is
// returned unchanged.
NodeId top_level_of(AccessibleHost& host, NodeId node) {
  while (node != kRootNode && host.parent(node) != kRootNode)
    node = host.parent(node);
  return node;
}

void get_extents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                 AtkCoordType coords) {
  RiverAccessible* a = river_accessible(component);
  AccessibleHost& host = host_of(a);
  Extents e = host.extents(a->node);
  Extents origin;
  // Other coordinate types leave the origin at its default. A node at x 130 in a window at x 100
  // gives 30 for ATK_XY_WINDOW.
  if (coords == ATK_XY_WINDOW)
    origin = host.extents(top_level_of(host, a->node));
  else if (coords == ATK_XY_PARENT)
    origin = host.extents(host.parent(a->node));
  // A caller may pass null for a value it does not want.
  if (x)
    *x = e.x - origin.x;
  if (y)
    *y = e.y - origin.y;
  if (width)
    *width = e.width;
  if (height)
    *height = e.height;
}

gboolean grab_focus(AtkComponent* component) {
  RiverAccessible* a = river_accessible(component);
  return host_of(a).grab_focus(a->node) ? TRUE : FALSE;
}

AtkLayer get_layer(AtkComponent* component) {
  // Read from the field in ATK's base object; the host is not asked.
  return ATK_OBJECT(component)->layer;
}

}  // namespace

void init_component_interface(AtkComponentIface* iface) {
  iface->get_extents = get_extents;
  iface->grab_focus = grab_focus;
  iface->get_layer = get_layer;
}

}  // namespace platform::a11y
