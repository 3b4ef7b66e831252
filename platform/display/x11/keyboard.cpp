#include "display/x11/keyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/utf8.h"
#include "display/key_translation.h"

namespace platform::x11 {
namespace {

// Keys that type no text: Alt and Ctrl combinations are commands (Alt+Space opens the system
// menu). AltGr is a separate modifier on the layouts that use it and still types.
bool is_command_state(unsigned state) {
  return (state & (ControlMask | Mod1Mask)) != 0;
}

// XMODIFIERS when it names an input-method server (`@im=NAME`); `@im=none`, an empty name or no
// `@im` at all name Xlib's own, which only composes.
const char* named_input_method() {
  const char* modifiers = std::getenv("XMODIFIERS");
  if (modifiers == nullptr) {
    return nullptr;
  }
  const std::string_view all(modifiers);
  const std::size_t at = all.find("@im=");
  if (at == std::string_view::npos) {
    return nullptr;
  }
  std::string_view name = all.substr(at + 4);
  name = name.substr(0, name.find('@'));
  return name.empty() || name == "none" ? nullptr : modifiers;
}

// Opens the input method in the user's locale (LC_CTYPE decides which Compose table and which
// servers apply), leaving the process's own locale as it was.
XIM open_in_user_locale(::Display* display) {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  // Copied because later setlocale calls may overwrite the string that current points to.
  std::string saved = current != nullptr ? current : "C";
  if (std::setlocale(LC_CTYPE, "") == nullptr || !XSupportsLocale()) {
    std::setlocale(LC_CTYPE, "C");
  }
  XIM im = nullptr;
  // The empty string makes Xlib take the modifiers from XMODIFIERS, which name the input method
  // XOpenIM looks for.
  if (XSetLocaleModifiers("") != nullptr) {
    im = XOpenIM(display, nullptr, nullptr, nullptr);
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return im;
}

std::u32string code_points_of(std::string_view utf8_text) {
  std::u32string code_points;
  for (std::size_t at = 0; at < utf8_text.size();) {
    code_points.push_back(utf8::decode(utf8_text, at));
  }
  return code_points;
}

// True when the server's key codes are evdev's plus 8: its keycodes are named after evdev's.
bool server_uses_evdev_keycodes(::Display* display) {
  XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd);
  if (keyboard == nullptr) {
    return false;
  }
  bool evdev = false;
  if (XkbGetNames(display, XkbKeycodesNameMask, keyboard) == Success &&
      keyboard->names != nullptr && keyboard->names->keycodes != None) {
    if (char* name = XGetAtomName(display, keyboard->names->keycodes)) {
      evdev = std::string_view(name).starts_with("evdev");
      XFree(name);
    }
  }
  XkbFreeKeyboard(keyboard, 0, True);
  return evdev;
}

}  // namespace

unsigned modifiers_of_state(unsigned state) {
  unsigned bits = 0;
  if (state & ShiftMask) {
    bits |= static_cast<unsigned>(Modifier::shift);
  }
  if (state & ControlMask) {
    bits |= static_cast<unsigned>(Modifier::ctrl);
  }
  if (state & Mod1Mask) {
    bits |= static_cast<unsigned>(Modifier::alt);
  }
  return bits;
}

Keyboard::Keyboard(Connection& connection) : connection_(connection) {}

// The contexts and the input method are left to the end of the connection, which the server
// sees: destroying them waits for the input-method server's answers, and one that has stopped
// would hold the program's exit for good.
Keyboard::~Keyboard() = default;

void Keyboard::prepare() {
  if (connection_.lost()) {
    return;
  }
  ::Display* display = connection_.display();
  int first = 0, last = 0;
  XDisplayKeycodes(display, &first, &last);
  XkbKeycodeToKeysym(display, static_cast<KeyCode>(first), 0, 0);
  evdev_code(static_cast<unsigned>(first));
}

void Keyboard::open_input_method() {
  if (input_method_ != nullptr || connection_.lost()) {
    return;
  }
  const char* named = named_input_method();
  if (named == nullptr) {
    return;
  }
  input_method_ = open_in_user_locale(connection_.display());
  if (input_method_ == nullptr) {
    std::fprintf(stderr,
                 "%s: the input method named by XMODIFIERS (%s) could not be opened; keys type "
                 "without it\n",
                 connection_.program_name().c_str(), named);
    return;
  }
  XIMCallback destroyed{reinterpret_cast<XPointer>(this),
                        reinterpret_cast<XIMProc>(on_input_method_destroyed)};
  XSetIMValues(input_method_, XNDestroyCallback, &destroyed, nullptr);
  std::map<::Window, XIC> known;
  known.swap(contexts_);
  for (const auto& [xid, ignored] : known) {
    make_context(xid);
  }
  set_focus(focus_);
}

// The input method's server went away: its contexts went with it.
void Keyboard::on_input_method_destroyed(XIM, XPointer self, XPointer) {
  auto* keyboard = reinterpret_cast<Keyboard*>(self);
  keyboard->input_method_ = nullptr;
  for (auto& [xid, context] : keyboard->contexts_) {
    context = nullptr;
  }
  keyboard->put_aside_.clear();
}

// Records the window even when no context can be made, so that open_input_method finds it later
// and key lookup falls back to keysyms.
void Keyboard::make_context(::Window xid) {
  XIC context = nullptr;
  if (input_method_ != nullptr) {
    XPoint spot{0, 0};
    XVaNestedList preedit = XVaCreateNestedList(0, XNSpotLocation, &spot, nullptr);
    // This style leaves the drawing of unfinished text to the input method; the spot location
    // tells it where the caret is.
    context =
        XCreateIC(input_method_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                  xid, XNFocusWindow, xid, XNPreeditAttributes, preedit, nullptr);
    XFree(preedit);
  }
  contexts_[xid] = context;
}

void Keyboard::add_window(::Window xid) {
  make_context(xid);
}

void Keyboard::remove_window(::Window xid) {
  auto it = contexts_.find(xid);
  if (it == contexts_.end()) {
    return;
  }
  if (it->second != nullptr) {
    put_aside_.push_back(it->second);
  }
  contexts_.erase(it);
  if (focus_ == xid) {
    focus_ = None;
  }
}

void Keyboard::destroy_put_aside() {
  if (!connection_.lost()) {
    for (XIC context : put_aside_) {
      XDestroyIC(context);
    }
  }
  put_aside_.clear();
}

void Keyboard::set_focus(::Window xid) {
  auto context_of = [this](::Window window) -> XIC {
    auto it = contexts_.find(window);
    return it != contexts_.end() ? it->second : nullptr;
  };
  // The old context is released only when the focus really moves; the same window again just has
  // its focus set once more.
  if (XIC old = context_of(focus_); old != nullptr && focus_ != xid) {
    XUnsetICFocus(old);
  }
  focus_ = xid;
  if (XIC now = context_of(xid)) {
    XSetICFocus(now);
  }
}

void Keyboard::set_caret(::Window xid, int x, int y, int height) {
  auto it = contexts_.find(xid);
  if (it == contexts_.end() || it->second == nullptr) {
    return;
  }
  // The spot is the caret's bottom edge: a caret at (10, 20) of height 16 gives (10, 36).
  XPoint spot{static_cast<short>(x), static_cast<short>(y + height)};
  if (xid == caret_window_ && spot.x == caret_.x && spot.y == caret_.y) {
    return;  // told already: every repaint of the edit says it again
  }
  caret_window_ = xid;
  caret_ = spot;
  XVaNestedList preedit = XVaCreateNestedList(0, XNSpotLocation, &spot, nullptr);
  XSetICValues(it->second, XNPreeditAttributes, preedit, nullptr);
  XFree(preedit);
}

// True means the input method has consumed the event, and the caller must not handle it further.
bool Keyboard::filter(XEvent& event) {
  return input_method_ != nullptr && XFilterEvent(&event, None) == True;
}

// The text a key press types, and its keysym as the modifiers resolve it.
std::u32string Keyboard::looked_up_text(XKeyEvent& event, KeySym& keysym) {
  keysym = NoSymbol;
  auto it = contexts_.find(event.window);
  XIC context = it != contexts_.end() ? it->second : nullptr;
  if (context == nullptr || event.type != KeyPress) {
    // The keysym as the modifiers resolve it, without XLookupString: its text conversion would
    // load Xlib's locale database on the first key.
    unsigned consumed = 0;
    if (!XkbLookupKeySym(event.display, static_cast<KeyCode>(event.keycode), event.state, &consumed,
                         &keysym)) {
      keysym = NoSymbol;
    }
    char32_t c = text_for_keysym(static_cast<std::uint32_t>(keysym));
    return c != 0 ? std::u32string(1, c) : std::u32string();
  }
  std::string text(64, '\0');
  Status status = 0;
  int length = Xutf8LookupString(context, &event, text.data(), static_cast<int>(text.size()),
                                 &keysym, &status);
  if (status == XBufferOverflow) {
    text.resize(static_cast<std::size_t>(length));
    length = Xutf8LookupString(context, &event, text.data(), static_cast<int>(text.size()), &keysym,
                               &status);
  }
  if (status != XLookupChars && status != XLookupBoth) {
    length = 0;
  }
  if (status != XLookupKeySym && status != XLookupBoth) {
    keysym = NoSymbol;
  }
  text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
  return code_points_of(text);
}

bool Keyboard::has_context(::Window xid) const {
  auto it = contexts_.find(xid);
  return it != contexts_.end() && it->second != nullptr;
}

// What a key press types once compose sequences have had it: nothing while one goes on, the
// sequence's text when it ends one.
std::u32string Keyboard::composed(const std::u32string& text, std::uint32_t keysym) {
  ComposeSequences::Outcome outcome = compose_.feed(keysym);
  switch (outcome.kind) {
    case ComposeSequences::Outcome::Kind::not_composing:
      return text;
    case ComposeSequences::Outcome::Kind::swallowed:
      return {};
    case ComposeSequences::Outcome::Kind::composed:
      break;
  }
  return code_points_of(outcome.text);
}

// The key's place on the keyboard, when the server numbers its keys as evdev does (evdev code + 8,
// as Xorg's and Xwayland's do); asked of the server once, on the first key.
std::optional<std::uint32_t> Keyboard::evdev_code(unsigned keycode) {
  if (!evdev_keycodes_) {
    evdev_keycodes_ = server_uses_evdev_keycodes(connection_.display());
  }
  if (!*evdev_keycodes_ || keycode < kEvdevKeycodeOffset) {
    return std::nullopt;
  }
  return keycode - kEvdevKeycodeOffset;
}

void Keyboard::on_key(XKeyEvent& event, DisplayWindowId target, const Emit& emit) {
  const bool press = event.type == KeyPress;
  KeySym resolved = NoSymbol;
  std::u32string text = looked_up_text(event, resolved);
  if (event.keycode != 0) {
    ::Display* display = connection_.display();
    const auto code = static_cast<KeyCode>(event.keycode);
    const unsigned group = XkbGroupForCoreState(event.state);
    KeySyms key{.base = static_cast<std::uint32_t>(XkbKeycodeToKeysym(display, code, group, 0)),
                .evdev_code = evdev_code(code)};
    key.resolved = resolved != NoSymbol ? static_cast<std::uint32_t>(resolved) : key.base;
    unsigned vk = virtual_key_for(key);
    if (vk == 0 && group != 0 && !key.evdev_code) {
      // A layout without Latin letters, on a server that does not say where keys are: the key's
      // code in the first layout names it.
      key.base = static_cast<std::uint32_t>(XkbKeycodeToKeysym(display, code, 0, 0));
      key.resolved = key.base;
      vk = virtual_key_for(key);
    }
    const bool repeat = press && held_.test(code);
    held_.set(code, press);
    unsigned modifiers = modifiers_of_state(event.state);
    const unsigned own = modifier_of_keysym(key.base);
    modifiers = press ? modifiers | own : modifiers & ~own;
    if (vk != 0) {
      emit(InputEvent{.kind = press ? InputEvent::Kind::key_down : InputEvent::Kind::key_up,
                      .window = target,
                      .virtual_key = vk,
                      .modifiers = modifiers,
                      .repeat = repeat});
    }
  }
  if (!press || is_command_state(event.state)) {
    return;
  }
  if (!has_context(event.window)) {
    text = composed(text, static_cast<std::uint32_t>(resolved));
  }
  for (char32_t c : text) {
    if (is_typed_character(c)) {
      emit(InputEvent{.kind = InputEvent::Kind::text, .window = target, .code_point = c});
    }
  }
}

}  // namespace platform::x11
