// Input methods through zwp_text_input_v3 (what GNOME, KDE and sway offer). The text input is
// enabled while one of our windows has the keyboard and an edit of it has the caret, with the
// content type (normal text) and the caret's rectangle, sent again on every caret move so that
// the input method's candidates stand by it; it is disabled when the caret or the keyboard
// leaves. What the input method composes is reported as `composition` (the window system shows
// it below the caret), and what it commits as typed text, before any key that follows.
#pragma once

#include <map>
#include <string>

#include "display/wayland/input_state.h"
#include "display/wayland/proxy.h"

namespace platform::wayland {

class TextInput {
 public:
  TextInput(zwp_text_input_manager_v3* manager, InputState& input);
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;

  // Where the caret of the focused edit of window `id` is (logical pixels, the window's
  // coordinates), or that no edit of it has one (an empty rectangle).
  void set_caret(DisplayWindowId id, const Rect& caret);

 private:
  struct Preedit {
    std::string text;
    int cursor = -1;  // byte offset; -1 hidden
    friend bool operator==(const Preedit&, const Preedit&) = default;
  };

  static const zwp_text_input_v3_listener kListener;
  static void on_enter(void* data, zwp_text_input_v3*, wl_surface* surface);
  static void on_leave(void* data, zwp_text_input_v3*, wl_surface* surface);
  static void on_preedit_string(void* data, zwp_text_input_v3*, const char* text,
                                std::int32_t cursor_begin, std::int32_t cursor_end);
  static void on_commit_string(void* data, zwp_text_input_v3*, const char* text);
  static void on_delete_surrounding_text(void*, zwp_text_input_v3*, std::uint32_t, std::uint32_t) {}
  static void on_done(void* data, zwp_text_input_v3*, std::uint32_t serial);

  // Enables or disables the text input as the keyboard and the caret say, and sends the caret.
  void update();
  void commit();
  void show(const Preedit& preedit);

  TextInputPtr text_input_;
  InputState& input_;
  DisplayWindowId entered_ = 0;  // the window whose surface has the keyboard, as the text input saw
  std::map<DisplayWindowId, Rect> carets_;
  bool enabled_ = false;
  Rect sent_caret_;          // the rectangle last sent, in surface coordinates
  std::string committed_;    // until the input method's `done`
  Preedit pending_preedit_;  // until `done`
  Preedit shown_preedit_;    // as last reported
};

}  // namespace platform::wayland
