// The primary selection (the text last selected anywhere, which a middle click pastes) through
// zwp_primary_selection_device_manager_v1: text selected here is offered until another program
// selects something; another program's is read on request, with the clipboard's limits
// (selection_state.h).
#pragma once

#include <string>

#include "display/wayland/input_state.h"
#include "display/wayland/proxy.h"
#include "display/wayland/selection_state.h"

namespace platform::wayland {

// The primary selection protocol's names for what a selection needs (see selection_state.h).
struct PrimarySelectionProtocol {
  using Manager = zwp_primary_selection_device_manager_v1;
  using Device = zwp_primary_selection_device_v1;
  using Offer = zwp_primary_selection_offer_v1;
  using Source = zwp_primary_selection_source_v1;
  static void receive(Offer* offer, const char* type, int fd);
  static Source* create_source(Manager* manager);
  static void offer(Source* source, const char* type);
  static void set_selection(Device* device, Source* source, std::uint32_t serial);
  static void listen(Source* source, void* state);
};

class PrimarySelection {
 public:
  PrimarySelection(wl_display* display, zwp_primary_selection_device_manager_v1* manager,
                   InputState& input);
  PrimarySelection(const PrimarySelection&) = delete;
  PrimarySelection& operator=(const PrimarySelection&) = delete;

  std::string text() { return state_.text(); }
  void set_text(const std::string& utf8);

 private:
  static const zwp_primary_selection_device_v1_listener kDeviceListener;

  zwp_primary_selection_device_manager_v1* manager_;
  InputState& input_;
  PrimarySelectionDevicePtr device_;
  SelectionState<PrimarySelectionProtocol> state_;
};

}  // namespace platform::wayland
