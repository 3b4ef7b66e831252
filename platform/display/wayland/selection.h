// The clipboard through wl_data_device: the selection other programs offer is read as UTF-8
// text on request, and text set here is offered until another program takes the selection
// (selection_state.h, with its transfers' time limit).
#pragma once

#include <string>

#include "display/wayland/input_state.h"
#include "display/wayland/proxy.h"
#include "display/wayland/selection_state.h"

namespace platform::wayland {

// wl_data_device's names for what a selection needs (see selection_state.h).
struct DataDeviceProtocol {
  using Manager = wl_data_device_manager;
  using Device = wl_data_device;
  using Offer = wl_data_offer;
  using Source = wl_data_source;
  static void receive(Offer* offer, const char* type, int fd);
  static Source* create_source(Manager* manager);
  static void offer(Source* source, const char* type);
  static void set_selection(Device* device, Source* source, std::uint32_t serial);
  static void listen(Source* source, void* state);
};

class Clipboard {
 public:
  Clipboard(wl_display* display, wl_data_device_manager* manager, InputState& input);
  Clipboard(const Clipboard&) = delete;
  Clipboard& operator=(const Clipboard&) = delete;

  std::string text() { return state_.text(); }
  void set_text(const std::string& utf8);

 private:
  using State = SelectionState<DataDeviceProtocol>;

  static const wl_data_device_listener kDeviceListener;
  static void on_data_offer(void* data, wl_data_device*, wl_data_offer* offer);
  static void on_enter(void* data, wl_data_device*, std::uint32_t, wl_surface*, wl_fixed_t,
                       wl_fixed_t, wl_data_offer* offer) {}
  static void on_leave(void* data, wl_data_device*);
  static void on_motion(void*, wl_data_device*, std::uint32_t, wl_fixed_t, wl_fixed_t) {}
  static void on_drop(void*, wl_data_device*) {}
  static void on_selection(void* data, wl_data_device*, wl_data_offer* offer);

  wl_data_device_manager* manager_;
  InputState& input_;
  DataDevicePtr device_;
  State state_;
};

}  // namespace platform::wayland
