/*
 * Turns SDL events into the window system's input events and appends them to the caller's queue.
 * translate() picks a handler by event type, and the handlers find the target window through a
 * lookup and drop what has no use. Focus changes are only noted when they arrive; emit() reports
 * the net change just before the next event. Keys take a further step through emit_key(), which
 * holds them back between the two swap marks and afterwards sends only real changes. Pointer
 * motion can come from X11 as well as from SDL, and the copy is left out.
 */
#include "display/sdl/input_translator.h"

#include "display/sdl/x11_window.h"

#include "display/sdl/key_map.h"

#include "base/utf8.h"

#include <utility>

namespace platform::sdl {
namespace {

// Leaves out the control characters 0x00 to 0x1F and 0x7F to 0x9F; the first ones let through are
// 0x20 and 0xA0.
bool is_typed_character(char32_t c) {
  return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0);
}

// The classic double-click: every second click of a quick series, so a third click is a click.
int classic_clicks(Uint8 sdl_clicks) {
  // Counts of 1, 2, 3, 4 become 1, 2, 1, 2.
  return sdl_clicks % 2 == 0 ? 2 : 1;
}

}  // namespace

unsigned modifiers_for(Uint16 sdl_modifiers) {
  unsigned bits = 0;
  // Each of these masks covers the left and the right key.
  if (sdl_modifiers & KMOD_SHIFT) {
    bits |= static_cast<unsigned>(Modifier::shift);
  }
  if (sdl_modifiers & KMOD_CTRL) {
    bits |= static_cast<unsigned>(Modifier::ctrl);
  }
  if (sdl_modifiers & KMOD_ALT) {
    bits |= static_cast<unsigned>(Modifier::alt);
  }
  return bits;
}

InputTranslator::InputTranslator(WindowLookup lookup, Uint32 wake_event, Uint32 swap_event)
    : lookup_(std::move(lookup)), wake_event_(wake_event), swap_event_(swap_event) {}

void InputTranslator::translate(const SDL_Event& event, std::deque<InputEvent>& out) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      return on_window_event(event.window, out);
    case SDL_KEYDOWN:
      return on_key(event.key, InputEvent::Kind::key_down, out);
    case SDL_KEYUP:
      return on_key(event.key, InputEvent::Kind::key_up, out);
    case SDL_TEXTINPUT:
      return on_text(event.text, out);
    case SDL_MOUSEBUTTONDOWN:
      return on_button(event.button, InputEvent::Kind::button_down, out);
    case SDL_MOUSEBUTTONUP:
      return on_button(event.button, InputEvent::Kind::button_up, out);
    case SDL_MOUSEMOTION:
      return on_motion(event.motion, out);
    case SDL_SYSWMEVENT:
      return on_system_event(event.syswm, out);
    case SDL_MOUSEWHEEL:
      return on_wheel(event.wheel, out);
    case SDL_QUIT:
      return emit(InputEvent{.kind = InputEvent::Kind::quit}, out);
    default:
      // The two event numbers are given at run time, so they cannot be case labels.
      if (event.type == wake_event_) {
        emit(InputEvent{.kind = InputEvent::Kind::wake}, out);
      } else if (event.type == swap_event_) {
        on_swap_mark(event.user.code, out);
      }
      return;
  }
}

void InputTranslator::emit(InputEvent event, std::deque<InputEvent>& out) {
  // The receiver must know which window has the focus before it gets an event that depends on it.
  settle_focus(out);
  out.push_back(event);
}

void InputTranslator::emit_key(InputEvent event, std::deque<InputEvent>& out) {
  // The mask keeps the index within 0 to 255 for both key tables.
  unsigned code = event.virtual_key & 0xFF;
  bool down = event.kind == InputEvent::Kind::key_down;
  if (in_swap_) {
    // Only the last event of each key is kept during a swap. key_down_ stays as it was, since it
    // records what the receiver has been told.
    held_back_[code] = HeldBackKey{down, event};
    return;
  }
  key_down_[code] = down;
  emit(event, out);
}

// At the end of a swap, a held key is sent only when its state differs from the one last reported.
// For a key reported down, an up and a down during the swap cancel out, while a lone up is sent.
void InputTranslator::on_swap_mark(Sint32 code, std::deque<InputEvent>& out) {
  if (code == kSwapBegins) {
    in_swap_ = true;
    return;
  }
  // Must come before the loop, or emit_key() would hold the same events back again.
  in_swap_ = false;
  for (std::size_t key = 0; key < held_back_.size(); ++key) {
    // Empties the slot as it is read, so nothing is left over for the next swap.
    std::optional<HeldBackKey> held = std::exchange(held_back_[key], std::nullopt);
    if (held && held->down != key_down_[key]) {
      emit_key(held->last, out);
    }
  }
}

// Compares the focus now with the one last reported, so steps in between leave no trace: a window
// that loses the focus and regains it before the next event gives nothing. On a real change the
// loss goes out before the gain.
void InputTranslator::settle_focus(std::deque<InputEvent>& out) {
  if (focused_ == reported_focus_) {
    return;
  }
  if (reported_focus_ != 0) {
    out.push_back(InputEvent{.kind = InputEvent::Kind::focus_lost, .window = reported_focus_});
  }
  if (focused_ != 0) {
    out.push_back(InputEvent{.kind = InputEvent::Kind::focus_gained, .window = focused_});
  }
  reported_focus_ = focused_;
}

// Clears both sides without an event, so no focus_lost is sent later for a window that is gone.
void InputTranslator::forget_window(DisplayWindowId id) {
  if (focused_ == id) {
    focused_ = 0;
  }
  if (reported_focus_ == id) {
    reported_focus_ = 0;
  }
}

void InputTranslator::on_window_event(const SDL_WindowEvent& event, std::deque<InputEvent>& out) {
  std::optional<WindowRole> role = lookup_(event.windowID);
  if (!role) {
    return;
  }
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      // The focus goes to the role's focus_holder, which may be another window than the one SDL
      // names.
      focused_ = role->focus_holder;
      return;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // A loss that comes after another holder's gain must not clear the newer focus.
      if (focused_ == role->focus_holder) {
        focused_ = 0;
      }
      return;
    case SDL_WINDOWEVENT_CLOSE:
      return emit(InputEvent{.kind = InputEvent::Kind::close_request, .window = role->id}, out);
    case SDL_WINDOWEVENT_MOVED:
      return emit(InputEvent{.kind = InputEvent::Kind::moved,
                             .window = role->id,
                             .has_screen_position = true,
                             .screen_x = event.data1,
                             .screen_y = event.data2},
                  out);
    default:
      return;
  }
}

void InputTranslator::on_key(const SDL_KeyboardEvent& event, InputEvent::Kind kind,
                             std::deque<InputEvent>& out) {
  unsigned code = virtual_key_for(event.keysym);
  if (code == 0) {
    return;
  }
  std::optional<WindowRole> role = lookup_(event.windowID);
  // A key without a known window is still sent, with window 0, so that a release is not lost and
  // key_down_ stays right.
  emit_key(InputEvent{.kind = kind,
                      .window = role ? role->focus_holder : DisplayWindowId{0},
                      .virtual_key = code,
                      .modifiers = modifiers_for(event.keysym.mod),
                      .repeat = event.repeat != 0},
           out);
}

void InputTranslator::on_text(const SDL_TextInputEvent& event, std::deque<InputEvent>& out) {
  // Alt with a key is a command (Alt+Space opens the system menu), yet X also types its character.
  // The right Alt is left alone: many layouts type characters with it (AltGr).
  if (SDL_GetModState() & KMOD_LALT) {
    return;
  }
  std::optional<WindowRole> role = lookup_(event.windowID);
  const std::string_view text = event.text;
  for (std::size_t pos = 0; pos < text.size();) {
    // decode moves pos past the character it reads; the loop has no step of its own.
    const char32_t c = utf8::decode(text, pos);
    if (is_typed_character(c)) {
      emit(InputEvent{.kind = InputEvent::Kind::text,
                      .window = role ? role->focus_holder : DisplayWindowId{0},
                      .code_point = c},
           out);
    }
  }
}

void InputTranslator::on_button(const SDL_MouseButtonEvent& event, InputEvent::Kind kind,
                                std::deque<InputEvent>& out) {
  std::optional<WindowRole> role = lookup_(event.windowID);
  // Only the left, middle and right buttons pass, which are 1 to 3 in SDL. Mouse events that SDL
  // makes from touches are dropped.
  if (!role || event.which == SDL_TOUCH_MOUSEID || event.button < SDL_BUTTON_LEFT ||
      event.button > SDL_BUTTON_RIGHT) {
    return;
  }
  emit(InputEvent{.kind = kind,
                  .window = role->id,
                  .x = event.x,
                  .y = event.y,
                  .button = event.button,
                  .clicks =
                      kind == InputEvent::Kind::button_down ? classic_clicks(event.clicks) : 1},
       out);
}

void InputTranslator::on_motion(const SDL_MouseMotionEvent& event, std::deque<InputEvent>& out) {
  // A motion already reported from X's own event comes again from SDL, unless SDL dropped it.
  const bool reported =
      x11_motion_reported_ && event.x == x11_motion_x_ && event.y == x11_motion_y_;
  // Cleared by every SDL motion, so one X11 report hides at most one SDL event. After X11 reports
  // (40, 12), the first SDL motion to (40, 12) is dropped and a second one passes.
  x11_motion_reported_ = false;
  if (reported) {
    return;
  }
  std::optional<WindowRole> role = lookup_(event.windowID);
  if (!role || event.which == SDL_TOUCH_MOUSEID) {
    return;
  }
  emit(InputEvent{.kind = InputEvent::Kind::motion, .window = role->id, .x = event.x, .y = event.y},
       out);
}

void InputTranslator::on_system_event(const SDL_SysWMEvent& event, std::deque<InputEvent>& out) {
  X11Motion motion;
  // Without an X11 lookup, motion comes from SDL alone.
  if (!x11_lookup_ || !x11_motion_of(event.msg, motion)) {
    return;
  }
  std::optional<WindowRole> role = x11_lookup_(motion.window);
  if (!role) {
    return;
  }
  // Noted only once the window is known; otherwise SDL's event would be dropped with nothing sent
  // in its place.
  x11_motion_reported_ = true;
  x11_motion_x_ = motion.x;
  x11_motion_y_ = motion.y;
  emit(InputEvent{.kind = InputEvent::Kind::motion,
                  .window = role->id,
                  .x = motion.x,
                  .y = motion.y,
                  .has_screen_position = true,
                  .screen_x = motion.root_x,
                  .screen_y = motion.root_y},
       out);
}

void InputTranslator::on_wheel(const SDL_MouseWheelEvent& event, std::deque<InputEvent>& out) {
  std::optional<WindowRole> role = lookup_(event.windowID);
  // A purely sideways turn has y == 0 and gives no event.
  if (!role || event.which == SDL_TOUCH_MOUSEID || event.y == 0) {
    return;
  }
  // SDL gives flipped wheels the opposite sign, so a y of -1 becomes 1 here.
  int notches = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.y : event.y;
  emit(InputEvent{.kind = InputEvent::Kind::wheel,
                  .window = role->id,
                  .x = event.mouseX,
                  .y = event.mouseY,
                  .wheel_delta = notches},
       out);
}

}  // namespace platform::sdl
