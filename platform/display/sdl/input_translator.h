// Turns SDL's events into the backend's InputEvents.
//
// Keyboard focus is reported as the window system needs it, not as X delivers it: a popup never
// holds the focus (while it has it, its owner counts as focused), and a run of focus changes that
// ends where it began, as showing or closing a popup causes, reports nothing. A run is settled
// when another input event follows it or the queue runs dry.
#pragma once

#include <SDL.h>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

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

  // `wake_event` is the SDL event type that wake() and the fd watcher push.
  InputTranslator(WindowLookup lookup, Uint32 wake_event);

  // Appends what `event` means to `out` (nothing for events the window system has no use for).
  void translate(const SDL_Event& event, std::deque<InputEvent>& out);

  // True while focus events have been seen whose outcome is not yet reported, or while a released
  // key is held back to see whether a focus change presses it again.
  bool focus_unsettled() const { return focused_ != reported_focus_ || !held_keys_.empty(); }
  void settle_focus(std::deque<InputEvent>& out);

  // The window is gone: its focus is forgotten without a report.
  void forget_window(DisplayWindowId id);

 private:
  void on_window_event(const SDL_WindowEvent& event, std::deque<InputEvent>& out);
  void on_key(const SDL_KeyboardEvent& event, InputEvent::Kind kind, std::deque<InputEvent>& out);
  void on_text(const SDL_TextInputEvent& event, std::deque<InputEvent>& out);
  void on_button(const SDL_MouseButtonEvent& event, InputEvent::Kind kind,
                 std::deque<InputEvent>& out);
  void on_motion(const SDL_MouseMotionEvent& event, std::deque<InputEvent>& out);
  void on_wheel(const SDL_MouseWheelEvent& event, std::deque<InputEvent>& out);
  void emit(InputEvent event, std::deque<InputEvent>& out);
  void release_held_keys(std::deque<InputEvent>& out);
  bool cancels_held_release(const InputEvent& key_down);

  WindowLookup lookup_;
  Uint32 wake_event_;
  DisplayWindowId focused_ = 0;         // as X has it now
  DisplayWindowId reported_focus_ = 0;  // as the window system was last told
  // Released keys not yet reported. SDL lets go of every key when the focus leaves a window and
  // presses again those still down when it comes back, which is no keystroke of the user's.
  std::vector<InputEvent> held_keys_;
  bool focus_moved_since_held_ = false;
};

// The Modifier bits for SDL's modifier state.
unsigned modifiers_for(Uint16 sdl_modifiers);

}  // namespace platform::sdl
