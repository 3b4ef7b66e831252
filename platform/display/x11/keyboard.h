// Keys and typed text from the X server: virtual keys through the shared key translation (with
// each key's place, where the server numbers keys as evdev does), text through the input method
// when one is open, else from the keysym itself, with dead keys and the Compose key through
// ComposeSequences.
//
// An input method is opened only when XMODIFIERS names one (`@im=NAME`, other than `none`), and
// then on request, after the first frame is on the screen: without a server, Xlib's own input
// method would only parse the locale's Compose table, which ComposeSequences loads on the first
// dead key instead. Keys read before it opens type without it, in the order they came; keys it
// takes (XFilterEvent) are its own and are not reported; text it commits arrives as a key event of
// its own, before the key that ended the composition.
#pragma once

#include <X11/Xlib.h>

#include <bitset>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "display/backend.h"
#include "display/compose_sequences.h"
#include "display/x11/connection.h"

namespace platform::x11 {

class Keyboard {
 public:
  explicit Keyboard(Connection& connection);
  ~Keyboard();
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // Opens the input method that XMODIFIERS names, if it names one; says in one line when it cannot
  // be opened. Windows known so far get their input contexts.
  void open_input_method();
  // Asks the server now what the first key would otherwise wait for: its keyboard map (loaded by
  // Xlib on first use) and how it numbers its keys. For after the first frame.
  void prepare();
  void add_window(::Window xid);
  // The window's input context is put aside, destroyed by destroy_put_aside() while the program
  // goes on: destroying one waits for the input-method server's answer, and a program that is
  // ending must not wait on a server that may have stopped.
  void remove_window(::Window xid);
  void destroy_put_aside();
  // The window that has the keyboard, or None.
  void set_focus(::Window xid);
  // Where the caret of the focused edit is, in the window's coordinates: the input method shows
  // what is being composed there.
  void set_caret(::Window xid, int x, int y, int height);

  // True when the input method took the event for itself.
  bool filter(XEvent& event);

  using Emit = std::function<void(InputEvent)>;
  // Reports a key press or release of `target` (the top-level window that counts as focused).
  void on_key(XKeyEvent& event, DisplayWindowId target, const Emit& emit);

  // Forgets every held key (the focus went elsewhere: their releases go there).
  void release_all() {
    held_.reset();
    compose_.reset();
  }

  // The server's keyboard changed: its key codes are asked again on the next key.
  void mapping_changed() { evdev_keycodes_.reset(); }

 private:
  static void on_input_method_destroyed(XIM im, XPointer self, XPointer);
  void make_context(::Window xid);
  std::u32string looked_up_text(XKeyEvent& event, KeySym& keysym);
  bool has_context(::Window xid) const;
  std::u32string composed(const std::u32string& text, std::uint32_t keysym);
  std::optional<std::uint32_t> evdev_code(unsigned keycode);

  Connection& connection_;
  XIM input_method_ = nullptr;
  std::map<::Window, XIC> contexts_;
  std::vector<XIC> put_aside_;  // of windows gone, not yet destroyed
  ::Window focus_ = None;
  ::Window caret_window_ = None;
  XPoint caret_{-1, -1};
  std::bitset<256> held_;  // by key code
  ComposeSequences compose_;
  std::optional<bool> evdev_keycodes_;
};

// The Modifier bits of an X key or button state, with the key's own when it is a modifier that
// is pressed (the state X reports is the one before the event).
unsigned modifiers_of_state(unsigned state);

}  // namespace platform::x11
