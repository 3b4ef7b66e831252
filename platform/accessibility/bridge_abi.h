// The seam between the window system and the ATK module (libriveroduzu-atk.so).
//
// The program itself links no GLib, ATK or D-Bus code. When the desktop's accessibility bus is on,
// it loads the module with dlopen and hands it an AccessibleHost: the module asks the host about
// nodes (roles, names, states, text) and the host tells the module what changed through
// AccessibilityBridge::notify. Only plain types cross this seam (no standard-library objects, no
// exceptions), so the two sides need not share a C++ runtime; both are built from this tree, and
// the version number guards against a module left over from another build.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::a11y {

inline constexpr int kBridgeAbiVersion = 1;
// The module's one exported function: `AccessibilityBridge* riveroduzu_atk_start(host, version)`.
inline constexpr const char kBridgeStartSymbol[] = "riveroduzu_atk_start";
inline constexpr const char kBridgeModuleName[] = "libriveroduzu-atk.so";

// A node of the accessible tree: a window (part 0), or a part of one that has no window of its own
// (an item of a list or a menu). Node 0 is the application, the root.
using NodeId = std::uint32_t;
inline constexpr NodeId kRootNode = 0;
inline constexpr std::uint16_t kWholeWindow = 0;
// The part of a combo box that stands for its drop-down list; its items are parts 1, 2, ...
inline constexpr std::uint16_t kListPart = 0xFFFF;

constexpr NodeId node_of(std::uint16_t window, std::uint16_t part = kWholeWindow) {
  return static_cast<NodeId>(part) << 16 | window;
}
constexpr std::uint16_t window_of(NodeId node) {
  return static_cast<std::uint16_t>(node & 0xFFFF);
}
constexpr std::uint16_t part_of(NodeId node) {
  return static_cast<std::uint16_t>(node >> 16);
}

enum class Role : std::uint8_t {
  application,
  frame,
  dialog,
  alert,
  push_button,
  check_box,
  radio_button,
  panel,
  label,
  text,
  combo_box,
  list,
  list_item,
  menu,
  menu_item,
  separator,
  icon,
  filler,
};

// State bits of a node.
enum State : std::uint32_t {
  kEnabled = 1u << 0,
  kFocusable = 1u << 1,
  kFocused = 1u << 2,
  kCheckable = 1u << 3,
  kChecked = 1u << 4,
  kEditable = 1u << 5,
  kReadOnly = 1u << 6,
  kSingleLine = 1u << 7,
  kMultiLine = 1u << 8,
  kExpandable = 1u << 9,
  kExpanded = 1u << 10,
  kSelectable = 1u << 11,
  kSelected = 1u << 12,
  kVisible = 1u << 13,
  kShowing = 1u << 14,
  kActive = 1u << 15,
  kModal = 1u << 16,
  kDefault = 1u << 17,
  kPressed = 1u << 18,
};

struct Extents {
  int x = 0;  // on the screen, logical pixels
  int y = 0;
  int width = 0;
  int height = 0;
};

// Text handed across the seam: valid until the next call into the host.
struct TextView {
  const char* data = nullptr;
  std::size_t size = 0;
};

// Byte offsets into a node's text.
struct TextRange {
  std::size_t start = 0;
  std::size_t end = 0;
};

// What the window system knows and does for the module. Every call is made on the program's one
// thread, from inside its message loop; a node that no longer exists gives empty answers.
class AccessibleHost {
 public:
  virtual bool exists(NodeId node) = 0;
  virtual Role role(NodeId node) = 0;
  virtual std::uint32_t states(NodeId node) = 0;
  virtual TextView name(NodeId node) = 0;
  virtual TextView description(NodeId node) = 0;
  virtual NodeId parent(NodeId node) = 0;
  virtual int child_count(NodeId node) = 0;
  virtual NodeId child_at(NodeId node, int index) = 0;  // kRootNode when out of range
  virtual int index_in_parent(NodeId node) = 0;
  virtual Extents extents(NodeId node) = 0;
  // The label that names this node, or the node that this label names; kRootNode for none.
  virtual NodeId labelled_by(NodeId node) = 0;
  virtual NodeId label_for(NodeId node) = 0;

  // Text of text fields and labels (UTF-8), the caret and the selection (byte offsets).
  virtual TextView text(NodeId node) = 0;
  virtual std::size_t caret(NodeId node) = 0;
  virtual TextRange selection(NodeId node) = 0;
  virtual bool set_selection(NodeId node, TextRange range) = 0;
  virtual bool replace_text(NodeId node, TextRange range, const char* utf8, std::size_t size) = 0;
  virtual bool copy_text(NodeId node, TextRange range, bool cut) = 0;
  virtual bool paste_text(NodeId node, std::size_t at) = 0;

  // The node's one action (press, toggle, open); done after the module's call has returned.
  virtual TextView action_name(NodeId node) = 0;
  virtual bool do_action(NodeId node) = 0;
  virtual bool grab_focus(NodeId node) = 0;

  // The program's toolkit name and version, for the desktop's list of applications.
  virtual TextView toolkit_name() = 0;
  virtual TextView toolkit_version() = 0;

 protected:
  ~AccessibleHost() = default;
};

struct BridgeEvent {
  enum class Kind : std::uint8_t {
    focus,             // node has the keyboard focus now
    state,             // node's `state` bit is now `on`
    text,              // node's text may have changed; the module compares it with what it read
    caret,             // node's caret may have moved
    name,              // node's name may have changed
    children,          // node's children may have changed
    window_opened,     // a top-level node was shown
    window_closed,     // a top-level node was hidden
    window_activated,  // a top-level node became the active window
    window_deactivated,
    destroyed,  // every node of this window is gone
  };
  Kind kind = Kind::children;
  NodeId node = kRootNode;
  std::uint32_t state = 0;
  bool on = false;
};

// What the module does for the window system.
class AccessibilityBridge {
 public:
  // A descriptor that becomes readable when the module has work to do; the program watches it
  // and calls dispatch() once it is readable (and whenever its loop is idle).
  virtual int wait_fd() = 0;
  virtual void dispatch() = 0;
  virtual void notify(const BridgeEvent& event) = 0;
  // Leaves the accessibility bus and frees the module's objects; the bridge is gone after it.
  virtual void stop() = 0;

 protected:
  ~AccessibilityBridge() = default;
};

using StartBridgeFunction = AccessibilityBridge* (*)(AccessibleHost* host, int abi_version);

}  // namespace platform::a11y
