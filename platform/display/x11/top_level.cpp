/*
 * Creates one X window for a top-level window and writes the properties that describe it to the
 * window manager. The constructor makes the window and its graphics context, then states its
 * identity before anything can map it; popups get a shorter set, because the manager does not
 * handle them. Later setters replace whole properties, so each call overwrites what the earlier
 * one said. Modality is the exception: it goes by property, by request to the manager or by both,
 * depending on the visible and mapped flags that X11Display and the server's events keep.
 */
#include "display/x11/top_level.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "base/utf8.h"
#include "display/x11/window_manager_requests.h"

namespace platform::x11 {
namespace {

// StructureNotifyMask brings the map, move and destroy events of the window itself, and
// PropertyChangeMask tells of changes to its properties, such as the _NET_WM_STATE that
// has_state() reads.
constexpr long kEventMask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                            ButtonReleaseMask | PointerMotionMask | FocusChangeMask |
                            StructureNotifyMask | PropertyChangeMask;

// _MOTIF_WM_HINTS: flags (which fields are given), functions, decorations, input mode, status.
constexpr long kMotifFunctionsFlag = 1;
constexpr long kMotifDecorationsFlag = 2;
// The functions a window manager may offer for the window.
constexpr long kMotifResize = 2;
constexpr long kMotifMove = 4;
constexpr long kMotifMinimize = 8;
constexpr long kMotifMaximize = 16;
constexpr long kMotifClose = 32;

std::string upper_case(std::string text) {
  for (char& c : text) {
    // toupper is undefined for negative values, which a plain char holds for bytes above 0x7F,
    // hence the cast to unsigned char first.
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return text;
}

// Replaces `property` with a list of 32-bit items. Xlib takes format 32 data as an array of long
// even where a long has 64 bits, so the values must stay longs; an array of 32-bit integers would
// be misread there.
void set_cardinals(::Display* display, ::Window window, Atom property, Atom type,
                   const std::vector<long>& values) {
  XChangeProperty(display, window, property, type, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(values.data()),
                  static_cast<int>(values.size()));
}

}  // namespace

TopLevel::TopLevel(Connection& connection, const VisualChoice& visual, DisplayWindowId id,
                   const WindowPlacement& placement, const Rect& device_rect)
    : connection(connection),
      id(id),
      owner(placement.owner),
      popup(placement.popup),
      resizable(placement.resizable),
      minimizable(placement.minimizable),
      maximizable(placement.maximizable),
      rect(placement.rect),
      image(connection.display(), visual) {
  XSetWindowAttributes attributes{};
  attributes.colormap = visual.colormap;
  // A window whose depth differs from its parent's cannot inherit the border or the colormap:
  // without both set explicitly, the server refuses it with BadMatch.
  attributes.border_pixel = 0;
  // With no background the server does not clear exposed areas before the kept pixels are put
  // there, which avoids a flash.
  attributes.background_pixmap = None;
  attributes.event_mask = kEventMask;
  // Override-redirect keeps the window manager out of a popup's mapping and placement, so it
  // appears at once and exactly where asked.
  attributes.override_redirect = popup ? True : False;
  attributes.save_under = popup ? True : False;
  const unsigned long mask =
      CWColormap | CWBorderPixel | CWBackPixmap | CWEventMask | CWOverrideRedirect | CWSaveUnder;
  // The server rejects a width or height of zero with BadValue, so an empty rectangle still
  // becomes a 1 x 1 window.
  xid = XCreateWindow(connection.display(), connection.root(), device_rect.left, device_rect.top,
                      static_cast<unsigned>(std::max(1, device_rect.width())),
                      static_cast<unsigned>(std::max(1, device_rect.height())), 0, visual.depth,
                      InputOutput, visual.visual, mask, &attributes);
  if (xid == None) {
    return;
  }
  gc = XCreateGC(connection.display(), xid, 0, nullptr);
  set_identity(device_rect);
}

TopLevel::~TopLevel() {
  // After the connection is lost no request can be sent.
  if (xid == None || connection.lost()) {
    return;
  }
  // The graphics context is a server resource separate from the window, so it is freed even when
  // another program has already destroyed the window.
  if (gc != nullptr) {
    XFreeGC(connection.display(), gc);
  }
  if (!gone) {
    XDestroyWindow(connection.display(), xid);
  }
}

// What the desktop needs to know before the window is first mapped.
void TopLevel::set_identity(const Rect& device_rect) {
  ::Display* display = connection.display();
  const Atoms& atoms = connection.atoms();
  std::string name = connection.program_name();
  std::string class_name = upper_case(name);
  // XClassHint takes mutable char pointers and owns nothing: both strings must live until
  // XSetClassHint returns. A program named "notes" gets the instance name "notes" and the class
  // "NOTES".
  XClassHint class_hint{name.data(), class_name.data()};
  XSetClassHint(display, xid, &class_hint);
  // A process id means something only on its own host, so WM_CLIENT_MACHINE goes with it.
  set_cardinals(display, xid, atoms.net_wm_pid, XA_CARDINAL, {static_cast<long>(getpid())});
  std::string host = host_name();
  XChangeProperty(display, xid, atoms.wm_client_machine, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(host.data()),
                  static_cast<int>(host.size()));
  if (popup) {
    set_cardinals(display, xid, atoms.net_wm_window_type, XA_ATOM,
                  {static_cast<long>(atoms.net_wm_window_type_popup_menu)});
    return;
  }
  // With WM_DELETE_WINDOW listed, the manager's close button sends a message that the program can
  // act on, rather than cutting its connection. Listing _NET_WM_PING commits the program to
  // answering pings, or the manager may take it for hung; answer_ping() does that.
  Atom protocols[] = {atoms.wm_delete_window, atoms.net_wm_ping};
  XSetWMProtocols(display, xid, protocols, 2);
  set_functions();
  set_normal_hints(device_rect);
  XWMHints hints{};
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = NormalState;
  XSetWMHints(display, xid, &hints);
  set_cardinals(display, xid, atoms.net_wm_window_type, XA_ATOM,
                {static_cast<long>(owner != 0 ? atoms.net_wm_window_type_dialog
                                              : atoms.net_wm_window_type_normal)});
}

// The window system draws the frame and caption itself; what the manager may do follows the style.
void TopLevel::set_functions() {
  // Moving and closing are offered in each case. A window that is resizable and minimizable but
  // not maximizable gets 4 + 32 + 2 + 8 = 46.
  long functions = kMotifMove | kMotifClose;
  if (resizable) {
    functions |= kMotifResize;
  }
  if (minimizable) {
    functions |= kMotifMinimize;
  }
  if (maximizable) {
    functions |= kMotifMaximize;
  }
  // Both flags are set, so the zero after the functions counts as an explicit request for no
  // decorations rather than as a field left out.
  set_cardinals(connection.display(), xid, connection.atoms().motif_wm_hints,
                connection.atoms().motif_wm_hints,
                {kMotifFunctionsFlag | kMotifDecorationsFlag, functions, 0, 0, 0});
}

void TopLevel::set_normal_hints(const Rect& device_rect) {
  XSizeHints size{};
  // The US flags present position and size as the user's choice, which managers tend to honour
  // over their own placement; the P flags say the same on the program's behalf.
  size.flags = USPosition | USSize | PPosition | PSize;
  size.x = device_rect.left;
  size.y = device_rect.top;
  size.width = device_rect.width();
  size.height = device_rect.height();
  // Equal minimum and maximum sizes are how a fixed size is expressed. A move that also changes
  // the size must therefore renew these hints first, or the manager could hold the window to the
  // old size.
  if (!resizable) {
    size.flags |= PMinSize | PMaxSize;
    size.min_width = size.max_width = size.width;
    size.min_height = size.max_height = size.height;
  }
  XSetWMNormalHints(connection.display(), xid, &size);
}

// Matches in the coordinates that move_window() queued, which are logical ones. With (10,10),
// (20,20), (30,30) waiting, a report of (20,20) drops the first two and leaves (30,30). A position
// that is not queued changes nothing and returns false, so the move came from elsewhere.
bool TopLevel::confirm_requested_position(int x, int y) {
  auto it = std::find(requested_positions.begin(), requested_positions.end(), std::pair{x, y});
  if (it == requested_positions.end()) {
    return false;
  }
  requested_positions.erase(requested_positions.begin(), it + 1);
  return true;
}

void TopLevel::set_title(const std::string& utf8_title) {
  ::Display* display = connection.display();
  XChangeProperty(display, xid, connection.atoms().net_wm_name, connection.atoms().utf8_string, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(utf8_title.data()),
                  static_cast<int>(utf8_title.size()));
  // WM_NAME too, for tools that read only it: Latin-1 as STRING when the title fits, else the
  // UTF-8 itself (which such tools read too), without Xlib's locale conversions.
  std::string latin1;
  bool fits = true;
  // decode() advances `at`, so the loop has no step of its own. It stops at the first character
  // above 0xFF; `latin1` is then incomplete and is not used.
  for (std::size_t at = 0; at < utf8_title.size() && fits;) {
    const char32_t c = utf8::decode(utf8_title, at);
    fits = c <= 0xFF;
    latin1.push_back(static_cast<char>(c));
  }
  // A title "é" (U+00E9) goes out as the single byte 0xE9, while "€" (U+20AC) does not fit and
  // sends the whole title as UTF-8. The property's type below must follow the same choice.
  const std::string& name = fits ? latin1 : utf8_title;
  XChangeProperty(display, xid, XA_WM_NAME, fits ? XA_STRING : connection.atoms().utf8_string, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(name.data()),
                  static_cast<int>(name.size()));
}

void TopLevel::set_icon(const Surface& icon) {
  ::Display* display = connection.display();
  const Atom property = connection.atoms().net_wm_icon;
  // An icon without pixels removes the property, so that no earlier icon stays behind.
  if (icon.width() == 0 || icon.height() == 0) {
    XDeleteProperty(display, xid, property);
    return;
  }
  // Width, height, then the pixels as 0xAARRGGBB, one per 32-bit item (a long in Xlib's terms).
  std::vector<long> values;
  // The sum is done in size_t so that it cannot overflow an int; a 16 x 16 icon takes 2 + 256 =
  // 258 items.
  values.reserve(2 + static_cast<std::size_t>(icon.width()) * icon.height());
  values.push_back(icon.width());
  values.push_back(icon.height());
  const Pixel* pixels = icon.data();
  for (std::size_t i = 0; i < static_cast<std::size_t>(icon.width()) * icon.height(); ++i) {
    values.push_back(static_cast<long>(pixels[i]));
  }
  set_cardinals(display, xid, property, XA_CARDINAL, values);
}

// Asks the server, so each call costs a round trip. A failed read, a missing property or one of
// another type counts as not being in the state.
bool TopLevel::has_state(Atom state) const {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // Reads up to 64 atoms from the start, and False leaves the property in place.
  if (XGetWindowProperty(connection.display(), xid, connection.atoms().net_wm_state, 0, 64, False,
                         XA_ATOM, &type, &format, &count, &after, &data) != Success) {
    return false;
  }
  bool found = false;
  if (data != nullptr && type == XA_ATOM && format == 32) {
    const Atom* states = reinterpret_cast<const Atom*>(data);
    found = std::find(states, states + count, state) != states + count;
  }
  // Xlib allocated the data, so it is freed here whatever its type turned out to be.
  if (data != nullptr) {
    XFree(data);
  }
  return found;
}

void TopLevel::set_startup_id(const std::string& id) {
  XChangeProperty(connection.display(), xid, connection.atoms().net_startup_id,
                  connection.atoms().utf8_string, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(id.data()), static_cast<int>(id.size()));
}

void TopLevel::set_user_time(Time time) {
  set_cardinals(connection.display(), xid, connection.atoms().net_wm_user_time, XA_CARDINAL,
                {static_cast<long>(time)});
}

// Used both at creation, not modal, and when a window turns modal later. The type is written again
// because it may differ from the one set_identity() chose from `owner`: an owner that can't be
// found arrives here as None and makes the window an ordinary one.
void TopLevel::set_dialog_of(::Window owner_xid, bool modal) {
  ::Display* display = connection.display();
  const Atoms& atoms = connection.atoms();
  if (owner_xid == None) {
    XDeleteProperty(display, xid, XA_WM_TRANSIENT_FOR);
  } else {
    XSetTransientForHint(display, xid, owner_xid);
  }
  set_cardinals(display, xid, atoms.net_wm_window_type, XA_ATOM,
                {static_cast<long>(owner_xid != None ? atoms.net_wm_window_type_dialog
                                                     : atoms.net_wm_window_type_normal)});
  // Modality needs an owner, so without one the state is taken off even when `modal` is true.
  set_window_state_modal(modal && owner_xid != None);
}

// A window not yet mapped carries its state as a property; a mapped one asks the manager. One
// whose map is asked for but not yet confirmed does both: the manager may have read the property
// already, or not be managing the window yet.
void TopLevel::set_window_state_modal(bool modal) {
  ::Display* display = connection.display();
  const Atoms& atoms = connection.atoms();
  if (!mapped) {
    if (modal) {
      set_cardinals(display, xid, atoms.net_wm_state, XA_ATOM,
                    {static_cast<long>(atoms.net_wm_state_modal)});
    } else {
      XDeleteProperty(display, xid, atoms.net_wm_state);
    }
    // Not shown yet, so the manager will read the property when the window is mapped and no
    // request is needed.
    if (!visible) {
      return;
    }
  }
  ask_to_set_modal(connection, xid, modal);
}

}  // namespace platform::x11
