// The clipboard through wl_data_device: the selection other programs offer is read as UTF-8
// text on request, and text set here is offered until another program takes the selection.
// Transfers run through pipes with a time limit, so a program that never answers cannot hang
// the shell.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "display/wayland/input_state.h"
#include "display/wayland/proxy.h"

namespace platform::wayland {

class Clipboard {
 public:
  Clipboard(wl_display* display, wl_data_device_manager* manager, InputState& input);
  Clipboard(const Clipboard&) = delete;
  Clipboard& operator=(const Clipboard&) = delete;

  std::string text();
  void set_text(const std::string& utf8);

 private:
  struct Offer {
    DataOfferPtr offer;
    std::vector<std::string> types;
  };

  static const wl_data_device_listener kDeviceListener;
  static const wl_data_offer_listener kOfferListener;
  static const wl_data_source_listener kSourceListener;
  static void on_data_offer(void* data, wl_data_device*, wl_data_offer* offer);
  static void on_enter(void* data, wl_data_device*, std::uint32_t, wl_surface*, wl_fixed_t,
                       wl_fixed_t, wl_data_offer* offer);
  static void on_leave(void* data, wl_data_device*);
  static void on_motion(void*, wl_data_device*, std::uint32_t, wl_fixed_t, wl_fixed_t) {}
  static void on_drop(void*, wl_data_device*) {}
  static void on_selection(void* data, wl_data_device*, wl_data_offer* offer);
  static void on_offer(void* data, wl_data_offer* offer, const char* type);
  static void on_send(void* data, wl_data_source*, const char* type, int fd);
  static void on_cancelled(void* data, wl_data_source* source);

  void keep_only(wl_data_offer* offer);
  const char* text_type(const Offer& offer) const;

  wl_display* display_;
  wl_data_device_manager* manager_;
  InputState& input_;
  DataDevicePtr device_;
  std::vector<std::unique_ptr<Offer>> offers_;
  Offer* selection_ = nullptr;
  DataSourcePtr source_;
  std::string own_text_;
};

}  // namespace platform::wayland
