// The hand-off of the keyboard between programs, through xdg_activation_v1. A program started
// from the desktop's launcher (or by another program) gets a token in XDG_ACTIVATION_TOKEN: its
// first window, once shown, is activated with it, so the compositor gives it the keyboard as the
// launching input asked. A launch asks the compositor for a token for the program it starts, from
// the key or click that launched and the window it went to; the compositor's answer is waited for
// one frame at most.
#pragma once

#include <string>

#include "display/wayland/input_state.h"
#include "display/wayland/proxy.h"

namespace platform::wayland {

class Activation {
 public:
  // `start_token`: the token this program was started with, or empty.
  Activation(wl_display* display, xdg_activation_v1* activation, InputState& input,
             std::string start_token);
  Activation(const Activation&) = delete;
  Activation& operator=(const Activation&) = delete;

  // Activates `surface` (a window just shown) with the token of this program's start, once.
  void activate_started(wl_surface* surface);

  // A token for a program about to be started for the user from the latest press in `surface`
  // (nullptr: none known), `app_id` its desktop name; empty when the compositor gave none within
  // a frame.
  std::string token_for_launch(wl_surface* surface, const std::string& app_id);

 private:
  wl_display* display_;
  xdg_activation_v1* activation_;
  InputState& input_;
  std::string start_token_;
};

}  // namespace platform::wayland
