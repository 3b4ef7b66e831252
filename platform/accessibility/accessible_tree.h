// The accessible tree of one System, read from its window model: what the ATK module asks about.
//
// The root is the application; its children are the listed top-level windows, theirs the child
// windows in creation (template) order. Two kinds of node have no window of their own: a combo
// box's list (after its field) with one node per item, and the items of an open menu. Text and
// states are read through the controls' own messages (WM_GETTEXT, EM_GETSEL, BM_GETCHECK,
// CB_GETLBTEXT), so a control needs nothing extra to be read.
#pragma once

#include <string>

#include "accessibility/bridge_abi.h"
#include "platform/types.h"

namespace platform {
struct Window;
}

namespace platform::a11y {

NodeId node_of_window(HWND hwnd);

class AccessibleTree final : public AccessibleHost {
 public:
  explicit AccessibleTree(std::string application_name);

  bool exists(NodeId node) override;
  Role role(NodeId node) override;
  std::uint32_t states(NodeId node) override;
  TextView name(NodeId node) override;
  TextView description(NodeId node) override;
  NodeId parent(NodeId node) override;
  int child_count(NodeId node) override;
  NodeId child_at(NodeId node, int index) override;
  int index_in_parent(NodeId node) override;
  Extents extents(NodeId node) override;
  NodeId labelled_by(NodeId node) override;
  NodeId label_for(NodeId node) override;

  TextView text(NodeId node) override;
  std::size_t caret(NodeId node) override;
  TextRange selection(NodeId node) override;
  bool set_selection(NodeId node, TextRange range) override;
  bool replace_text(NodeId node, TextRange range, const char* utf8, std::size_t size) override;
  bool copy_text(NodeId node, TextRange range, bool cut) override;
  bool paste_text(NodeId node, std::size_t at) override;

  TextView action_name(NodeId node) override;
  bool do_action(NodeId node) override;
  bool grab_focus(NodeId node) override;

  TextView toolkit_name() override;
  TextView toolkit_version() override;

 private:
  TextView hand_over(std::string text);
  std::string item_text(NodeId node);

  std::string application_name_;
  std::string handed_over_;  // the text of the last answer, alive until the next
};

}  // namespace platform::a11y
