// The seat's keyboard: the keymap the compositor sends (compiled by xkbcommon on the first key),
// keys as classic virtual keys, typed text apart from them (dead keys and the Compose key through
// ComposeSequences), key repeat done here at the compositor's rate, and which window has the
// keyboard.
#pragma once

#include <xkbcommon/xkbcommon.h>

#include <cstddef>
#include <memory>

#include "base/unique_fd.h"
#include "display/compose_sequences.h"
#include "display/key_translation.h"
#include "display/wayland/input_state.h"
#include "display/wayland/proxy.h"

namespace platform::wayland {

class Keyboard {
 public:
  Keyboard(wl_keyboard* keyboard, InputState& input, const char* program_name);
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // Milliseconds until the held key repeats (0 when due), or -1 when no key repeats.
  int repeat_timeout_ms(Clock::time_point now) const;
  // Reports the repeats that are due.
  void repeat_due(Clock::time_point now);

 private:
  template <typename T, void (*Free)(T*)>
  struct Deleter {
    void operator()(T* object) const { Free(object); }
  };
  using ContextPtr = std::unique_ptr<xkb_context, Deleter<xkb_context, xkb_context_unref>>;
  using KeymapPtr = std::unique_ptr<xkb_keymap, Deleter<xkb_keymap, xkb_keymap_unref>>;
  using StatePtr = std::unique_ptr<xkb_state, Deleter<xkb_state, xkb_state_unref>>;

  static const wl_keyboard_listener kListener;
  static void on_keymap(void* data, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size);
  static void on_enter(void* data, wl_keyboard*, std::uint32_t serial, wl_surface* surface,
                       wl_array* keys);
  static void on_leave(void* data, wl_keyboard*, std::uint32_t serial, wl_surface* surface);
  static void on_key(void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t time,
                     std::uint32_t key, std::uint32_t state);
  static void on_modifiers(void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t depressed,
                           std::uint32_t latched, std::uint32_t locked, std::uint32_t group);
  static void on_repeat_info(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay);

  bool ready();
  bool compile_keymap();
  void press(std::uint32_t key, bool repeat);
  void release(std::uint32_t key);
  void type_text(xkb_keycode_t keycode, xkb_keysym_t keysym, bool repeat);
  unsigned modifiers() const;

  KeyboardPtr keyboard_;
  InputState& input_;
  const char* program_name_;

  // The keymap as sent, until the first key needs it compiled.
  UniqueFd keymap_fd_;
  std::size_t keymap_size_ = 0;
  bool keymap_failed_ = false;
  ContextPtr context_;
  KeymapPtr keymap_;
  StatePtr state_;
  ComposeSequences compose_;
  struct Modifiers {
    std::uint32_t depressed = 0, latched = 0, locked = 0, group = 0;
  } modifiers_;

  int repeat_rate_ = 25;  // per second; 0: no repeat
  int repeat_delay_ = 600;
  bool repeating_ = false;
  std::uint32_t repeat_key_ = 0;
  Clock::time_point next_repeat_;
};

}  // namespace platform::wayland
