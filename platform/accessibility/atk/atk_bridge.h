// The module's side of the seam: joins the accessibility bus through atk-bridge, and turns the
// program's change reports into ATK signals, which atk-bridge sends on as AT-SPI events.
#pragma once

#include <memory>
#include <string>

#include "accessibility/atk/accessible_object.h"
#include "accessibility/atk/main_context_pump.h"
#include "accessibility/bridge_abi.h"

namespace platform::a11y {

class AtkBridge final : public AccessibilityBridge {
 public:
  // Nothing when the bus cannot be joined.
  static std::unique_ptr<AtkBridge> start(AccessibleHost& host);
  ~AtkBridge();

  int wait_fd() override { return pump_.wait_fd(); }
  void dispatch() override { pump_.run(); }
  void notify(const BridgeEvent& event) override;
  void stop() override;

 private:
  explicit AtkBridge(AccessibleHost& host);

  void focus(NodeId node);
  void state(NodeId node, std::uint32_t state, bool on);
  void text(NodeId node);
  void caret(NodeId node);
  void name(NodeId node);
  void children(NodeId node);
  void window_signal(NodeId node, const char* signal);
  void destroyed(NodeId node);

  AccessibleHost& host_;
  std::string toolkit_name_;
  std::string toolkit_version_;
  ObjectCache cache_;
  MainContextPump pump_;
  NodeId focused_ = kRootNode;
};

}  // namespace platform::a11y
