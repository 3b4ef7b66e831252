/*
 * Turns wl_keyboard events into InputEvents on the queue shared through InputState. A press queues
 * a key_down and then the text it types; a release queues a key_up. Both call ready() before
 * reading state_, since the keymap stays a bare file descriptor until then. Repeat has no timer of
 * its own: the caller waits no longer than repeat_timeout_ms says and then calls repeat_due.
 */
#include "display/wayland/keyboard.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "display/key_translation.h"

namespace platform::wayland {
const wl_keyboard_listener Keyboard::kListener = {
    .keymap = on_keymap,
    .enter = on_enter,
    .leave = on_leave,
    .key = on_key,
    .modifiers = on_modifiers,
    .repeat_info = on_repeat_info,
};

Keyboard::Keyboard(wl_keyboard* keyboard, InputState& input, const char* program_name)
    : keyboard_(keyboard), input_(input), program_name_(program_name) {
  wl_keyboard_add_listener(keyboard_.get(), &kListener, this);
}

// A new keymap may come at any time. Dropping the compiled one makes the next key compile its
// replacement, and clearing the failure flag gives that one its own try. A format other than xkb
// leaves the previous keymap in use.
void Keyboard::on_keymap(void* data, wl_keyboard*, std::uint32_t format, int fd,
                         std::uint32_t size) {
  auto& self = *static_cast<Keyboard*>(data);
  // The descriptor is ours from here on; owning it before the format check closes it on the early
  // return too.
  UniqueFd owned(fd);
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
    return;
  }
  self.keymap_fd_ = std::move(owned);
  self.keymap_size_ = size;
  self.keymap_failed_ = false;
  self.state_.reset();
  self.keymap_.reset();
}

// Compiles the keymap the compositor sent, once a key needs it: most starts see no key at all
// before the first paint, and compiling costs milliseconds.
bool Keyboard::ready() {
  if (state_) {
    return true;
  }
  // A failure is remembered until the next keymap, so the message is printed once and not at each
  // key.
  if (keymap_failed_ || !keymap_fd_) {
    return false;
  }
  if (!compile_keymap()) {
    keymap_failed_ = true;
    return false;
  }
  // Modifiers may have arrived before there was a state to hold them; without this a Shift already
  // down would be missed by the first key.
  xkb_state_update_mask(state_.get(), modifiers_.depressed, modifiers_.latched, modifiers_.locked,
                        0, 0, modifiers_.group);
  return true;
}

bool Keyboard::compile_keymap() {
  if (!context_) {
    context_.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!context_) {
      std::fprintf(stderr, "%s: xkbcommon cannot make a context; keys are ignored\n",
                   program_name_);
      return false;
    }
  }
  // Private because compositors may refuse a shared mapping of the keymap, from version 7 of the
  // seat on.
  void* mapped = ::mmap(nullptr, keymap_size_, PROT_READ, MAP_PRIVATE, keymap_fd_.get(), 0);
  if (mapped == MAP_FAILED) {
    std::fprintf(stderr, "%s: cannot map the keymap: %s\n", program_name_, std::strerror(errno));
    return false;
  }
  const auto* text = static_cast<const char*>(mapped);
  // The size counts the terminating zero, which is not part of the text; strnlen stops at it, or
  // at the end of the mapping.
  keymap_.reset(xkb_keymap_new_from_buffer(context_.get(), text, strnlen(text, keymap_size_),
                                           XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
  ::munmap(mapped, keymap_size_);
  // Not needed again even if compiling failed: from here state_ or keymap_failed_ decides what
  // ready() answers.
  keymap_fd_.reset();
  if (!keymap_) {
    std::fprintf(stderr, "%s: the compositor's keymap does not compile; keys are ignored\n",
                 program_name_);
    return false;
  }
  state_.reset(xkb_state_new(keymap_.get()));
  return state_ != nullptr;
}

// Only records the focus; the report waits for settle_focus. A popup's focus_holder is its owner,
// so a leave followed by an enter on the popup ends where it began and reports nothing.
void Keyboard::on_enter(void* data, wl_keyboard*, std::uint32_t serial, wl_surface* surface,
                        wl_array*) {
  auto& self = *static_cast<Keyboard*>(data);
  self.input_.last_serial = serial;
  std::optional<WindowRole> role = surface != nullptr ? self.input_.role_of(surface) : std::nullopt;
  self.input_.keyboard_focus = role ? role->focus_holder : 0;
}

void Keyboard::on_leave(void* data, wl_keyboard*, std::uint32_t serial, wl_surface*) {
  auto& self = *static_cast<Keyboard*>(data);
  self.input_.last_serial = serial;
  self.input_.keyboard_focus = 0;
  // The key's release will go elsewhere, so the repeat must end here; a half-typed compose
  // sequence must not carry over into the next window either.
  self.repeating_ = false;
  self.compose_.reset();
}

void Keyboard::on_key(void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t,
                      std::uint32_t key, std::uint32_t state) {
  auto& self = *static_cast<Keyboard*>(data);
  if (state == WL_KEYBOARD_KEY_STATE_PRESSED) {
    self.input_.note_press(serial);
    self.press(key, false);
  } else {
    // A release moves last_serial but leaves press_serial alone, as a grab needs the serial of a
    // press.
    self.input_.last_serial = serial;
    self.release(key);
  }
}

void Keyboard::on_modifiers(void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t depressed,
                            std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
  auto& self = *static_cast<Keyboard*>(data);
  self.input_.last_serial = serial;
  // Stored even without a state, for ready() to apply later. The compositor is the only source of
  // modifier state; keys are not fed into xkb here.
  self.modifiers_ = {depressed, latched, locked, group};
  if (self.state_) {
    xkb_state_update_mask(self.state_.get(), depressed, latched, locked, 0, 0, group);
  }
}

void Keyboard::on_repeat_info(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
  auto& self = *static_cast<Keyboard*>(data);
  self.repeat_rate_ = std::max(0, rate);
  self.repeat_delay_ = std::max(0, delay);
}

unsigned Keyboard::modifiers() const {
  auto active = [this](const char* name) {
    // A name the keymap lacks gives -1, which counts as not active.
    return xkb_state_mod_name_is_active(state_.get(), name, XKB_STATE_MODS_EFFECTIVE) > 0;
  };
  unsigned bits = 0;
  if (active(XKB_MOD_NAME_SHIFT)) {
    bits |= static_cast<unsigned>(Modifier::shift);
  }
  if (active(XKB_MOD_NAME_CTRL)) {
    bits |= static_cast<unsigned>(Modifier::ctrl);
  }
  if (active(XKB_MOD_NAME_ALT)) {
    bits |= static_cast<unsigned>(Modifier::alt);
  }
  return bits;
}

// Queues key_down ahead of the text. A key without a virtual-key code still types. A repeat does
// not arm the timer again: repeat_due keeps the schedule.
void Keyboard::press(std::uint32_t key, bool repeat) {
  if (!ready()) {
    return;
  }
  const xkb_keycode_t keycode = key + kEvdevKeycodeOffset;
  const KeySyms syms = key_syms_in(state_.get(), key);
  if (unsigned code = virtual_key_for(syms)) {
    input_.push(InputEvent{.kind = InputEvent::Kind::key_down,
                           .window = input_.keyboard_focus,
                           .virtual_key = code,
                           .modifiers = modifiers(),
                           .repeat = repeat});
  }
  type_text(keycode, syms.resolved, repeat);
  // The newest repeating key takes over from the one held before. Keys the keymap marks as not
  // repeating, usually the modifiers, leave a running repeat alone.
  if (!repeat && repeat_rate_ > 0 && xkb_keymap_key_repeats(keymap_.get(), keycode)) {
    repeating_ = true;
    repeat_key_ = key;
    next_repeat_ = Clock::now() + std::chrono::milliseconds(repeat_delay_);
  }
}

void Keyboard::release(std::uint32_t key) {
  // Letting go of some other key does not stop the repeat. This comes before ready() so that it
  // holds even without a usable keymap.
  if (repeating_ && key == repeat_key_) {
    repeating_ = false;
  }
  if (!ready()) {
    return;
  }
  if (unsigned code = virtual_key_for(key_syms_in(state_.get(), key))) {
    input_.push(InputEvent{.kind = InputEvent::Kind::key_up,
                           .window = input_.keyboard_focus,
                           .virtual_key = code,
                           .modifiers = modifiers()});
  }
}

// Alt with a key is a command (Alt+Space opens the system menu), not typing; AltGr is no Alt in
// xkb's terms, so it still types.
void Keyboard::type_text(xkb_keycode_t keycode, xkb_keysym_t keysym, bool repeat) {
  if (modifiers() & static_cast<unsigned>(Modifier::alt)) {
    return;
  }
  // Repeats bypass composing, so a held key is not fed into a sequence again and again.
  if (!repeat) {
    ComposeSequences::Outcome composed = compose_.feed(keysym);
    if (composed.kind == ComposeSequences::Outcome::Kind::swallowed) {
      return;
    }
    if (composed.kind == ComposeSequences::Outcome::Kind::composed) {
      input_.type(composed.text);
      return;
    }
  }
  char text[64];
  // The result is cut to the buffer and zero-terminated. A key without text gives an empty string,
  // and control characters such as Ctrl+A's are filtered out in type().
  xkb_state_key_get_utf8(state_.get(), keycode, text, sizeof text);
  input_.type(text);
}

int Keyboard::repeat_timeout_ms(Clock::time_point now) const {
  if (!repeating_) {
    return -1;
  }
  if (next_repeat_ <= now) {
    return 0;
  }
  // Rounded up: with 0.4 ms left, rounding down would give 0 and the caller would spin until the
  // repeat is due.
  auto left = std::chrono::ceil<std::chrono::milliseconds>(next_repeat_ - now);
  return static_cast<int>(left.count());
}

// Sends at most one repeat a call. At 25 per second the interval is 40 ms, counted from the time
// the repeat was due and not from `now`, so small delays do not add up.
void Keyboard::repeat_due(Clock::time_point now) {
  if (!repeating_ || next_repeat_ > now) {
    return;
  }
  const auto interval = std::chrono::microseconds(1000000 / std::max(1, repeat_rate_));
  press(repeat_key_, true);
  next_repeat_ += interval;
  // A loop that was kept busy does not catch up with a burst of repeats.
  if (next_repeat_ < now) {
    // Due at 1000 ms but served at 1200, the next would be 1040, already past; it becomes 1240
    // instead.
    next_repeat_ = now + interval;
  }
}

}  // namespace platform::wayland
