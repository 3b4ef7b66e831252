// The display backend: the one seam between the window system and a screen.
//
// The window system owns every window's pixels and decides what they look like; a backend only
// shows finished top-level surfaces and reports input. Implementations: headless (tests, always
// available), X11 and Wayland (real windows). The choice is made once, at start.
//
// Input flows one way: the backend's wait() returns InputEvents in the order they happened, with
// coordinates relative to the top-level window they belong to (its outer top-left corner).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gdi/surface.h"

namespace platform {

// A top-level window as the backend knows it; the window system's own HWND value.
using DisplayWindowId = std::uint16_t;

// What the screen tells: its size in logical pixels and the double-click time. (The sizes of
// window frames are the window system's own: gdi/frame_geometry.h.)
struct ScreenMetrics {
  int width = 640;
  int height = 480;
  int double_click_ms = 500;
};

enum class Modifier : unsigned { none = 0, shift = 1, ctrl = 2, alt = 4 };
constexpr unsigned operator|(Modifier a, Modifier b) {
  return static_cast<unsigned>(a) | static_cast<unsigned>(b);
}

// One thing the user did, in the units every backend reports:
// - coordinates are logical pixels (a backend that scales divides by its scale first);
// - buttons are numbered 1 left, 2 middle, 3 right; other buttons are not reported;
// - the wheel counts notches, +1 or -1 per notch (positive away from the user); the window
//   system turns them into the classic 120 per notch;
// - keys are the classic VK_ codes, modifiers the Modifier bits; typed text comes separately.
struct InputEvent {
  enum class Kind {
    key_down,       // virtual_key, modifiers, repeat
    key_up,         // virtual_key, modifiers
    text,           // code_point (one Unicode scalar value; typed text, never control characters)
    composition,    // composition, composition_cursor: the text an input method is composing,
                    // which the window system shows at the caret (empty: no more composing)
    button_down,    // window, x, y, button, clicks
    button_up,      // window, x, y, button
    motion,         // window, x, y
    wheel,          // window, x, y, wheel_delta
    close_request,  // window: the desktop asked to close it (its close button, Alt+F4 by a WM)
    moved,          // window, screen_x, screen_y: someone else (a window manager) moved it
    focus_gained,   // window
    focus_lost,     // window
    quit,           // the desktop session or a signal asks the program to end
    wake,           // wake() was called, or a watched file descriptor became readable
  };
  Kind kind = Kind::wake;
  DisplayWindowId window = 0;
  // Logical pixels from the top-level window's outer top-left corner.
  int x = 0;
  int y = 0;
  // Where the pointer was on the screen, in logical pixels, when the backend knows it exactly.
  // Window-relative coordinates describe a window that may have moved since; this does not.
  bool has_screen_position = false;
  int screen_x = 0;
  int screen_y = 0;
  int button = 0;               // 1 left, 2 middle, 3 right
  int clicks = 1;               // 1 a press, 2 the second press of a double-click
  int wheel_delta = 0;          // notches: +1 per notch away from the user, -1 per notch toward
  unsigned virtual_key = 0;     // the classic VK_ code
  unsigned modifiers = 0;       // Modifier bits held at the time of the event
  bool repeat = false;          // key_down only: the key's auto-repeat, it was already down
  char32_t code_point = 0;      // text only: a Unicode scalar value
  std::string composition;      // composition only: UTF-8, what is composed so far
  int composition_cursor = -1;  // composition only: its cursor's byte offset; -1 none shown
};

// A program about to be started for the user, as the desktop is told of it.
struct LaunchRequest {
  // The top-level window that the launching key or click went to; 0 when none.
  DisplayWindowId window = 0;
  std::string name;    // what the desktop may show while it starts: the program's name
  std::string binary;  // the program's file name, without its directories
};

// What a back end gives a launch so that the desktop can follow it and hand it the keyboard.
struct LaunchHandoff {
  // The back end's name for the launch (X11: the startup ID), passed back to end_launch(); empty
  // when the desktop was told nothing, and then end_launch() is not called.
  std::string id;
  // "NAME=value" entries that the started program alone gets in its environment
  // (DESKTOP_STARTUP_ID, XDG_ACTIVATION_TOKEN); the caller's own environment is not changed.
  std::vector<std::string> environment;
};

struct WindowPlacement {
  Rect rect;                  // screen coordinates, outer edges
  DisplayWindowId owner = 0;  // for transient (modal) windows and popups; 0 for none
  bool popup = false;         // a drop-down list or menu: override-redirect, no focus change
  bool takes_input = true;    // false: a popup that only shows (an input method's composition),
                              // which never holds a grab
  // What the desktop may do with the window besides moving and closing it (its style's
  // WS_THICKFRAME, WS_MINIMIZEBOX and WS_MAXIMIZEBOX). A window that does not resize keeps the
  // size the window system gives it.
  bool resizable = false;
  bool minimizable = false;
  bool maximizable = false;
};

class Display {
 public:
  virtual ~Display() = default;

  // The window system this backend shows windows on, as a person names it: "X11", "Wayland",
  // "headless".
  virtual const char* window_system_name() const = 0;
  // How many real pixels a logical one is, each way, on this display (docs/scale.md).
  virtual int scale() const { return 1; }
  // The same in 120ths of a logical pixel, for a scale that is no whole number (Wayland's
  // fractional scale): 180 shows a logical pixel as 1.5 real ones (docs/scale.md).
  virtual int scale_120ths() const { return scale() * kScaleUnit; }
  // What the screen tells (X11 and Wayland: from the display; headless: the test's).
  virtual ScreenMetrics metrics() const = 0;

  // Makes a top-level window known to the backend; it is not shown until show().
  virtual void create_window(DisplayWindowId id, const WindowPlacement& placement) = 0;
  virtual void destroy_window(DisplayWindowId id) = 0;
  virtual void move_window(DisplayWindowId id, const Rect& rect) = 0;
  virtual void show_window(DisplayWindowId id, bool visible) = 0;
  virtual void set_title(DisplayWindowId id, const std::string& utf8_title) = 0;
  // The window's icon (32 x 32 typically); an empty surface clears it.
  virtual void set_icon(DisplayWindowId id, const Surface& icon) = 0;
  // Marks `id` as transient for (modal over) `owner`, or clears that with owner 0.
  virtual void set_modal_for(DisplayWindowId id, DisplayWindowId owner) = 0;
  // Gives the keyboard focus to the window and raises it.
  virtual void activate(DisplayWindowId id) = 0;
  // A press on the caption: hands the move of the window to the desktop, which then follows the
  // pointer itself from the press just reported (with its manager's snapping and limits; the
  // button's release goes to the desktop), and returns true. False where the window system must
  // move the window on each motion (a desktop that lets clients place windows).
  virtual bool begin_move(DisplayWindowId id) { return false; }

  // Shows the window's finished pixels; `dirty` is the part that changed.
  virtual void present(DisplayWindowId id, const Surface& pixels, const Rect& dirty) = 0;

  // Waits for the next input event. timeout_ms < 0 waits without limit; 0 only polls. Returns
  // nothing on timeout. Never busy-waits.
  virtual std::optional<InputEvent> wait(int timeout_ms) = 0;
  // Adds a file descriptor whose readability ends a wait() with a `wake` event (the message port).
  virtual void watch_fd(int fd) = 0;
  // Ends a wait() in progress from any thread, with a `wake` event.
  virtual void wake() = 0;

  virtual void beep() = 0;
  // The clipboard's text as a paste takes it (display/pasted_text.h: read within a byte and a
  // time limit, no NUL, well-formed UTF-8); empty when there is none.
  virtual std::string clipboard_text() = 0;
  virtual void set_clipboard_text(const std::string& utf8) = 0;

  // The primary selection: the text last selected in any program, which a middle click pastes.
  // Read as the clipboard is.
  virtual std::string primary_text() { return {}; }
  virtual void set_primary_text(const std::string& utf8) {}

  // Where the caret of the focused edit is, in the top-level window's coordinates: an input
  // method shows the text being composed there.
  virtual void set_caret(DisplayWindowId id, const Rect& caret) {}
  // No edit of the window has the caret any more (the focus went to a button, say): there is no
  // text an input method could compose into.
  virtual void clear_caret(DisplayWindowId id) {}

  // Launches. The window system calls begin_launch() right before it starts a program for the
  // user, while it handles the key or click that asked for it (the last key or button press that
  // wait() reported), and end_launch() once the launch is over: the program reported that it
  // started, it could not be started, or it said nothing within the launcher's time (15 s).
  // begin_launch() may wait for the desktop's answer (an activation token), but never longer than
  // a frame (16 ms): without one in time it returns what it has and the program starts all the
  // same. The defaults tell the desktop nothing.
  virtual LaunchHandoff begin_launch(const LaunchRequest& request) { return {}; }
  virtual void end_launch(const std::string& id) {}
};

}  // namespace platform
