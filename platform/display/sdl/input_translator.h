// Turns SDL's events into the backend's InputEvents.
//
// Keyboard focus is reported as the window system needs it, not as X delivers it: a popup never
// holds the focus (while it has it, its owner counts as focused), and a run of focus changes that
// ends where it began, as showing or closing a popup causes, reports nothing. A run is settled
// when another input event follows it or the queue runs dry.
//
// Keys are reported as the user pressed them. When the keyboard focus leaves an SDL window, SDL
// releases every held key, and when it comes to one, SDL presses the keys X says are held; a focus
// swap the backend makes itself (for a popup, or back to an owner) would so tell of an Alt released
// and pressed again. Key events between the marks of such a swap are held back and only the keys
// whose state differs at its end are reported.
#pragma once

#include <SDL.h>

#include <array>
#include <deque>
#include <functional>
#include <optional>

#include "display/backend.h"

namespace platform::sdl {

struct WindowRole {
  DisplayWindowId id = 0;
  DisplayWindowId focus_holder = 0;  // the window that counts as focused when this one is: itself,
                                     // or a popup's owner
};

class InputTranslator {
 public:
  using WindowLookup = std::function<std::optional<WindowRole>(Uint32 sdl_window_id)>;

  // `wake_event` is the SDL event type that wake() and the fd watcher push; `swap_event` the one
  // that marks a focus swap, with code kSwapBegins or kSwapEnds.
  InputTranslator(WindowLookup lookup, Uint32 wake_event, Uint32 swap_event);
  static constexpr Sint32 kSwapBegins = 0;
  static constexpr Sint32 kSwapEnds = 1;

  // Appends what `event` means to `out` (nothing for events the window system has no use for).
  void translate(const SDL_Event& event, std::deque<InputEvent>& out);

  // True while focus events have been seen whose outcome is not yet reported.
  bool focus_unsettled() const { return focused_ != reported_focus_; }
  void settle_focus(std::deque<InputEvent>& out);

  // The window is gone: its focus is forgotten without a report.
  void forget_window(DisplayWindowId id);

  // On X11, pointer motion X reports as its own core event (SDL's system events, found by X
  // window) is taken from there, with its screen position: SDL drops a motion whose position in
  // the window did not change, which is every other step of a window following the pointer. SDL's
  // own report of the same motion is then skipped; motion X reports otherwise comes from SDL.
  using X11WindowLookup = std::function<std::optional<WindowRole>(unsigned long x11_window)>;
  void use_x11_motion(X11WindowLookup lookup) { x11_lookup_ = std::move(lookup); }

 private:
  void on_window_event(const SDL_WindowEvent& event, std::deque<InputEvent>& out);
  void on_key(const SDL_KeyboardEvent& event, InputEvent::Kind kind, std::deque<InputEvent>& out);
  void on_text(const SDL_TextInputEvent& event, std::deque<InputEvent>& out);
  void on_button(const SDL_MouseButtonEvent& event, InputEvent::Kind kind,
                 std::deque<InputEvent>& out);
  void on_motion(const SDL_MouseMotionEvent& event, std::deque<InputEvent>& out);
  void on_wheel(const SDL_MouseWheelEvent& event, std::deque<InputEvent>& out);
  void on_system_event(const SDL_SysWMEvent& event, std::deque<InputEvent>& out);
  void on_swap_mark(Sint32 code, std::deque<InputEvent>& out);
  void emit(InputEvent event, std::deque<InputEvent>& out);
  void emit_key(InputEvent event, std::deque<InputEvent>& out);

  struct HeldBackKey {
    bool down = false;  // as the swap leaves it
    InputEvent last;    // the last event for the key during the swap
  };

  WindowLookup lookup_;
  X11WindowLookup x11_lookup_;
  bool x11_motion_reported_ = false;
  int x11_motion_x_ = 0;
  int x11_motion_y_ = 0;
  Uint32 wake_event_;
  Uint32 swap_event_;
  std::array<bool, 256> key_down_{};  // by virtual key, as reported
  bool in_swap_ = false;
  std::array<std::optional<HeldBackKey>, 256> held_back_{};
  DisplayWindowId focused_ = 0;         // as X has it now
  DisplayWindowId reported_focus_ = 0;  // as the window system was last told
};

// The Modifier bits for SDL's modifier state.
unsigned modifiers_for(Uint16 sdl_modifiers);

}  // namespace platform::sdl
