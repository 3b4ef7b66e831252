// Input methods through zwp_text_input_v3 (what GNOME and KDE offer): enabled while one of our
// windows has the keyboard; text the input method commits reaches the focused window as typed
// text, before any key that follows it.
#pragma once

#include <string>

#include "display/wayland/input_state.h"
#include "display/wayland/proxy.h"

namespace platform::wayland {

class TextInput {
 public:
  TextInput(zwp_text_input_manager_v3* manager, InputState& input);
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;

 private:
  static const zwp_text_input_v3_listener kListener;
  static void on_enter(void* data, zwp_text_input_v3*, wl_surface* surface);
  static void on_leave(void* data, zwp_text_input_v3*, wl_surface* surface);
  static void on_preedit_string(void*, zwp_text_input_v3*, const char*, std::int32_t,
                                std::int32_t) {}
  static void on_commit_string(void* data, zwp_text_input_v3*, const char* text);
  static void on_delete_surrounding_text(void*, zwp_text_input_v3*, std::uint32_t, std::uint32_t) {}
  static void on_done(void* data, zwp_text_input_v3*, std::uint32_t serial);

  TextInputPtr text_input_;
  InputState& input_;
  std::string committed_;  // until the input method's `done`
};

}  // namespace platform::wayland
