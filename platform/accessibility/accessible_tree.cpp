/*
 * Answers each query about a node from the live window model. resolve turns the id into a kind, a
 * window and an item number, and the node methods work from that result, so no window pointer
 * outlives a call. Text answers pass through hand_over into one shared buffer, which means a
 * caller must copy a TextView before asking for another. Text edits are sent to the control at
 * once, while clicks and the opening of a drop-down list are posted. Where a node is the answer,
 * the root also stands for "none".
 */
#include "accessibility/accessible_tree.h"

#include <algorithm>
#include <vector>

#include "accessibility/accessible_parts.h"
#include "accessibility/window_labels.h"
#include "accessibility/window_roles.h"
#include "platform/win16.h"
#include "user/geometry.h"
#include "user/window_manager.h"

namespace platform::a11y {

namespace {

enum class NodeKind { none, root, window, combo_list, combo_item, menu_item };

// The window is null for none and root and set for the other kinds; item stays -1 unless the node
// is an item.
struct Resolved {
  NodeKind kind = NodeKind::none;
  Window* window = nullptr;
  int item = -1;  // for items
};

Resolved resolve(NodeId node) {
  if (node == kRootNode)
    return {NodeKind::root};
  Window* w = window(HWND(window_of(node)));
  // A window can still be found by its handle while it is being destroyed; its nodes count as gone
  // from that moment.
  if (w == nullptr || w->destroying)
    return {};
  const std::uint16_t part = part_of(node);
  if (part == kWholeWindow)
    return {NodeKind::window, w};
  const Role role = role_of(*w);
  if (role == Role::combo_box) {
    // The list part is tested before the item range because both share one set of part numbers.
    // Any other part up to the current count means item part - 1, so part 3 is item 2, and a part
    // beyond the count resolves to none.
    if (part == kListPart)
      return {NodeKind::combo_list, w};
    if (part <= combo_item_count(*w))
      return {NodeKind::combo_item, w, part - 1};
  }
  if (role == Role::menu && part <= menu_item_count(*w))
    return {NodeKind::menu_item, w, part - 1};
  return {};
}

// The inverse of the part - 1 in resolve; the two must change together.
NodeId item_node(const Window& w, int item) {
  return node_of(w.handle.value, static_cast<std::uint16_t>(item + 1));
}

std::vector<NodeId> listed_top_levels() {
  std::vector<NodeId> nodes;
  for (HWND h : windows().top_levels()) {
    if (Window* w = window(h); w && is_listed_top_level(*w))
      nodes.push_back(node_of_window(h));
  }
  return nodes;
}

// The order is part of the contract: child windows first, then the combo box's list or the menu's
// items. child_at and index_in_parent both number children by this list, which is built anew on
// each call. Windows being destroyed are skipped, as resolve would reject them.
std::vector<NodeId> children_of_window(const Window& w) {
  std::vector<NodeId> nodes;
  for (HWND c : w.children) {
    if (Window* child = window(c); child && !child->destroying)
      nodes.push_back(node_of_window(c));
  }
  const Role role = role_of(w);
  if (role == Role::combo_box)
    nodes.push_back(node_of(w.handle.value, kListPart));
  if (role == Role::menu) {
    for (int i = 0; i < menu_item_count(w); ++i)
      nodes.push_back(item_node(w, i));
  }
  return nodes;
}

std::vector<NodeId> children_of(const Resolved& r) {
  switch (r.kind) {
    case NodeKind::root:
      return listed_top_levels();
    case NodeKind::window:
      return children_of_window(*r.window);
    case NodeKind::combo_list: {
      const int count = combo_item_count(*r.window);
      std::vector<NodeId> items;
      items.reserve(static_cast<std::size_t>(count));
      for (int i = 0; i < count; ++i)
        items.push_back(item_node(*r.window, i));
      return items;
    }
    default:
      return {};
  }
}

// With the list closed and item 2 selected, item 2 is selected but neither showing nor focused;
// opening the list adds both.
std::uint32_t combo_item_states(const Window& combo, int item) {
  std::uint32_t states = kEnabled | kSelectable | kVisible;
  const bool open = combo_list_open(combo);
  if (open)
    states |= kShowing;
  if (combo_selected_item(combo) == item)
    states |= kSelected | (open ? kFocused : 0u);
  return states;
}

std::string window_text(HWND hwnd) {
  // The extra byte holds the terminator, and the size passed to GetWindowText counts it too.
  std::vector<char> buffer(static_cast<std::size_t>(GetWindowTextLength(hwnd)) + 1, '\0');
  GetWindowText(hwnd, buffer.data(), static_cast<int>(buffer.size()));
  return std::string(buffer.data());
}

Extents extents_of(const Rect& r) {
  return {r.left, r.top, r.width(), r.height()};
}

// As a signed 16-bit word 0xFFFF is -1, which has a special meaning in EM_SETSEL, so offsets stop
// one below it. 70000 becomes 65534, where a plain cast would wrap it to 4464.
WORD clamp_offset(std::size_t offset) {
  return static_cast<WORD>(std::min<std::size_t>(offset, 0xFFFE));
}

// The 16-bit form of EM_SETSEL takes both offsets in lParam, the start in the low word and the end
// in the high word.
bool select_range(HWND edit, TextRange range) {
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(clamp_offset(range.start), clamp_offset(range.end)));
  return true;
}

// The common guard of the text methods: null for a node that is gone, an item, or a window of
// another role.
Window* text_field(const Resolved& r) {
  return r.kind == NodeKind::window && role_of(*r.window) == Role::text ? r.window : nullptr;
}

// A click as the mouse makes it, posted so that what it starts (a dialog, say) runs from the
// program's own loop rather than inside the screen reader's request.
bool post_click(const Window& w) {
  // Windows keeps real mouse input from disabled and hidden windows, but a posted message skips
  // that, so the test is made here.
  if (!IsWindowEnabled(w.handle) || !IsWindowVisible(w.handle))
    return false;
  // Mouse messages carry a point relative to the window, so half of each side is used: an 80 by 24
  // button is clicked at 40, 12.
  const LPARAM middle =
      MAKELPARAM(static_cast<WORD>(w.rect.width() / 2), static_cast<WORD>(w.rect.height() / 2));
  return PostMessage(w.handle, WM_LBUTTONDOWN, MK_LBUTTON, middle) &&
         PostMessage(w.handle, WM_LBUTTONUP, 0, middle);
}

// The node of the window that `related` finds for a node's window; the root for none.
NodeId related_window(NodeId node, HWND (*related)(const Window&)) {
  // Only nodes that are windows can have a relation; for list and menu items `related` is not
  // called.
  const Resolved r = resolve(node);
  const HWND other = r.kind == NodeKind::window ? related(*r.window) : HWND();
  return other ? node_of_window(other) : kRootNode;
}

}  // namespace

NodeId node_of_window(HWND hwnd) {
  return node_of(hwnd.value);
}

AccessibleTree::AccessibleTree(std::string application_name)
    : application_name_(std::move(application_name)) {}

TextView AccessibleTree::hand_over(std::string text) {
  // The text must move into the member before the view is made, since a view of the parameter
  // would dangle on return.
  handed_over_ = std::move(text);
  return {handed_over_.data(), handed_over_.size()};
}

bool AccessibleTree::exists(NodeId node) {
  return resolve(node).kind != NodeKind::none;
}

Role AccessibleTree::role(NodeId node) {
  const Resolved r = resolve(node);
  switch (r.kind) {
    case NodeKind::window:
      return role_of(*r.window);
    case NodeKind::combo_list:
      return Role::list;
    case NodeKind::combo_item:
      return Role::list_item;
    case NodeKind::menu_item:
      return menu_item_role(*r.window, r.item);
    case NodeKind::root:
      return Role::application;
    default:
      return Role::filler;
  }
}

std::uint32_t AccessibleTree::states(NodeId node) {
  const Resolved r = resolve(node);
  switch (r.kind) {
    case NodeKind::window:
      return window_states(*r.window);
    case NodeKind::combo_list:
      return kEnabled | kVisible | (combo_list_open(*r.window) ? kShowing : 0u);
    case NodeKind::combo_item:
      return combo_item_states(*r.window, r.item);
    case NodeKind::menu_item:
      return menu_item_states(*r.window, r.item);
    default:
      return 0;
  }
}

TextView AccessibleTree::name(NodeId node) {
  const Resolved r = resolve(node);
  switch (r.kind) {
    case NodeKind::root:
      return hand_over(application_name_);
    case NodeKind::window:
      return hand_over(window_name(*r.window));
    case NodeKind::combo_item:
    case NodeKind::menu_item:
      return hand_over(item_text(node));
    default:
      return hand_over(std::string());
  }
}

TextView AccessibleTree::description(NodeId node) {
  const Resolved r = resolve(node);
  return hand_over(r.kind == NodeKind::window ? window_description(*r.window) : std::string());
}

std::string AccessibleTree::item_text(NodeId node) {
  const Resolved r = resolve(node);
  if (r.kind == NodeKind::combo_item)
    return combo_item_text(*r.window, r.item);
  if (r.kind == NodeKind::menu_item)
    return menu_item_text(*r.window, r.item);
  return std::string();
}

NodeId AccessibleTree::parent(NodeId node) {
  const Resolved r = resolve(node);
  switch (r.kind) {
    case NodeKind::window:
      // Only child windows hang below another window; a top-level one answers the root even when
      // it has an owner. This has to agree with children_of, or index_in_parent would not find the
      // node among its siblings.
      return r.window->is_child() ? node_of_window(r.window->parent) : kRootNode;
    case NodeKind::combo_list:
    case NodeKind::menu_item:
      return node_of_window(r.window->handle);
    case NodeKind::combo_item:
      return node_of(r.window->handle.value, kListPart);
    default:
      return kRootNode;
  }
}

int AccessibleTree::child_count(NodeId node) {
  return static_cast<int>(children_of(resolve(node)).size());
}

NodeId AccessibleTree::child_at(NodeId node, int index) {
  const std::vector<NodeId> children = children_of(resolve(node));
  // The root is nobody's child, so it can stand for an index out of range. That happens easily
  // when a window closes between child_count and this call.
  if (index < 0 || index >= static_cast<int>(children.size()))
    return kRootNode;
  return children[static_cast<std::size_t>(index)];
}

int AccessibleTree::index_in_parent(NodeId node) {
  if (node == kRootNode)
    return -1;
  // Looks the node up in its parent's current child list. A top-level window that is not listed,
  // or a node that is gone, gives -1.
  const std::vector<NodeId> siblings = children_of(resolve(parent(node)));
  auto it = std::find(siblings.begin(), siblings.end(), node);
  return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

Extents AccessibleTree::extents(NodeId node) {
  const Resolved r = resolve(node);
  switch (r.kind) {
    case NodeKind::window:
      return extents_of(screen_window_rect(*r.window));
    case NodeKind::combo_list:
    case NodeKind::combo_item:
      // Items have no rectangle of their own here: each reports the whole list's, which is empty
      // while the list is closed.
      return extents_of(combo_list_rect(*r.window));
    case NodeKind::menu_item:
      return extents_of(menu_item_rect(*r.window, r.item));
    default:
      return {};
  }
}

NodeId AccessibleTree::labelled_by(NodeId node) {
  return related_window(node, label_of);
}

NodeId AccessibleTree::label_for(NodeId node) {
  return related_window(node, labelled_control);
}

TextView AccessibleTree::text(NodeId node) {
  const Resolved r = resolve(node);
  if (Window* field = text_field(r))
    return hand_over(window_text(field->handle));
  if (r.kind == NodeKind::window && role_of(*r.window) == Role::label)
    return hand_over(spoken_text(r.window->text));
  return hand_over(std::string());
}

std::size_t AccessibleTree::caret(NodeId node) {
  return selection(node).end;
}

TextRange AccessibleTree::selection(NodeId node) {
  Window* field = text_field(resolve(node));
  if (field == nullptr)
    return {};
  const LRESULT range = SendMessage(field->handle, EM_GETSEL, 0, 0);
  // The start is in the low word and the end in the high word, so 0x00050002 is the range 2 to 5.
  return {LOWORD(range), HIWORD(range)};
}

bool AccessibleTree::set_selection(NodeId node, TextRange range) {
  Window* field = text_field(resolve(node));
  return field && select_range(field->handle, range);
}

bool AccessibleTree::replace_text(NodeId node, TextRange range, const char* utf8,
                                  std::size_t size) {
  Window* field = text_field(resolve(node));
  // Tested before any message is sent, so that a refused edit leaves the field's selection as it
  // was.
  if (field == nullptr || (field->style & ES_READONLY) || !field->enabled())
    return false;
  // The caller gives a size, but EM_REPLACESEL reads up to a terminator, hence the copy. A null
  // pointer becomes an empty string, which deletes the range.
  const std::string replacement(utf8 ? utf8 : "", utf8 ? size : 0);
  // EM_REPLACESEL acts on the current selection, so the range has to be selected first. A range of
  // 4 to 4 inserts at 4; 2 to 5 replaces three bytes.
  select_range(field->handle, range);
  SendMessage(field->handle, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(replacement.c_str()));
  return true;
}

bool AccessibleTree::copy_text(NodeId node, TextRange range, bool cut) {
  Window* field = text_field(resolve(node));
  if (field == nullptr)
    return false;
  // Cut and copy also work on the selection, so the range becomes the field's selection and the
  // former one is not put back.
  select_range(field->handle, range);
  SendMessage(field->handle, cut ? WM_CUT : WM_COPY, 0, 0);
  return true;
}

bool AccessibleTree::paste_text(NodeId node, std::size_t at) {
  Window* field = text_field(resolve(node));
  if (field == nullptr || (field->style & ES_READONLY))
    return false;
  // The empty range places the caret; without it, the paste would overwrite whatever was selected.
  select_range(field->handle, {at, at});
  SendMessage(field->handle, WM_PASTE, 0, 0);
  return true;
}

TextView AccessibleTree::action_name(NodeId node) {
  // The roles named here must match those do_action handles, or an action would be offered that
  // always fails.
  switch (role(node)) {
    case Role::push_button:
    case Role::check_box:
    case Role::radio_button:
      return hand_over("click");
    case Role::combo_box:
      return hand_over("press");
    default:
      return hand_over(std::string());
  }
}

bool AccessibleTree::do_action(NodeId node) {
  const Resolved r = resolve(node);
  if (r.kind != NodeKind::window)
    return false;
  switch (role_of(*r.window)) {
    case Role::push_button:
    case Role::check_box:
    case Role::radio_button:
      return post_click(*r.window);
    case Role::combo_box:
      // The action toggles: 1 opens the list and 0 closes it, chosen by the list's state at the
      // time of the request, not when the message is handled.
      return PostMessage(r.window->handle, CB_SHOWDROPDOWN, combo_list_open(*r.window) ? 0 : 1, 0);
    default:
      return false;
  }
}

bool AccessibleTree::grab_focus(NodeId node) {
  const Resolved r = resolve(node);
  if (r.kind != NodeKind::window || !r.window->enabled())
    return false;
  // In Windows only a top-level window can be active, so a child is given the focus and a
  // top-level window is activated.
  if (r.window->is_child())
    SetFocus(r.window->handle);
  else
    SetActiveWindow(r.window->handle);
  return true;
}

TextView AccessibleTree::toolkit_name() {
  return hand_over("RiverOduzu platform");
}

TextView AccessibleTree::toolkit_version() {
  return hand_over("1.3");
}

}  // namespace platform::a11y
