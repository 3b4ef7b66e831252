// The shell in a headless session, read as a screen reader's bridge reads it: the accessible tree
// the ATK module would be given, and a stand-in bridge that records every change it is told of.
#pragma once

#include <fcntl.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "accessibility/accessibility_service.h"
#include "accessibility/accessible_tree.h"
#include "base/unique_fd.h"
#include "scenario/shell_fixture.h"

namespace shell_tests {

using platform::a11y::AccessibleHost;
using platform::a11y::BridgeEvent;
using platform::a11y::NodeId;
using platform::a11y::Role;

// Records what the service tells the bridge, as "kind node [state on]" lines.
class RecordingBridge final : public platform::a11y::AccessibilityBridge {
 public:
  RecordingBridge() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) == 0) {
      read_end_.reset(ends[0]);
      write_end_.reset(ends[1]);
    }
  }
  int wait_fd() override { return read_end_.get(); }  // never readable: nothing to do
  void dispatch() override {}
  void notify(const BridgeEvent& event) override { events.push_back(event); }
  void stop() override { stopped = true; }

  std::vector<BridgeEvent> events;
  bool stopped = false;

 private:
  platform::UniqueFd read_end_;
  platform::UniqueFd write_end_;
};

class AccessibilityTest : public ShellTest {
 protected:
  ~AccessibilityTest() override {
    // The shell ends while the service still listens, as in a real run.
    if (session().running())
      close_shell();
  }

  NodeId node(HWND hwnd) const { return platform::a11y::node_of_window(hwnd); }
  std::string name(NodeId n) {
    auto text = tree_.name(n);
    return std::string(text.data, text.size);
  }
  std::string text(NodeId n) {
    auto t = tree_.text(n);
    return std::string(t.data, t.size);
  }
  std::string description(NodeId n) {
    auto t = tree_.description(n);
    return std::string(t.data, t.size);
  }
  bool has(NodeId n, std::uint32_t state) { return (tree_.states(n) & state) != 0; }
  std::vector<NodeId> children(NodeId n) {
    std::vector<NodeId> nodes;
    for (int i = 0; i < tree_.child_count(n); ++i)
      nodes.push_back(tree_.child_at(n, i));
    return nodes;
  }
  // "[role] 'name'" of each child, in order.
  std::vector<std::string> child_lines(NodeId n) {
    std::vector<std::string> lines;
    for (NodeId c : children(n))
      lines.push_back(line(c));
    return lines;
  }
  std::string line(NodeId n) { return "[" + role_name(tree_.role(n)) + "] '" + name(n) + "'"; }
  static std::string role_name(Role role) {
    static const char* const names[] = {
        "application",  "frame", "dialog",    "alert",     "push button", "check box",
        "radio button", "panel", "label",     "text",      "combo box",   "list",
        "list item",    "menu",  "menu item", "separator", "icon",        "filler"};
    return names[static_cast<int>(role)];
  }

  // Starts the service with the recording bridge in place of the ATK module.
  void listen() {
    service_ = std::make_unique<platform::a11y::AccessibilityService>(
        "riveroduzu", [this](AccessibleHost*, std::string*) { return &bridge_; });
    service_->start_now();
    bridge_.events.clear();
  }
  // The recorded events of a kind, for one node (or any node), as their `on` flags.
  std::vector<bool> told(BridgeEvent::Kind kind, NodeId n, std::uint32_t state = 0) const {
    std::vector<bool> flags;
    for (const BridgeEvent& e : bridge_.events) {
      if (e.kind == kind && e.node == n && e.state == state)
        flags.push_back(e.on);
    }
    return flags;
  }
  bool told_focus(NodeId n) const { return !told(BridgeEvent::Kind::focus, n).empty(); }

  platform::a11y::AccessibleTree tree_{"riveroduzu"};
  RecordingBridge bridge_;
  std::unique_ptr<platform::a11y::AccessibilityService> service_;
};

}  // namespace shell_tests
