/*
 * Offers text to other X clients and fetches theirs. set_text claims a selection and keeps its
 * text in owned_; handle then has answer and put_text serve requests from it, and a text too large
 * for one piece waits in transfers_, moved on by each property deletion that handle sees. For
 * reading, text returns our own copy or lets read_reply ask the owner and block in wait_for, with
 * a time limit for each answer or piece. wait_for answers requests meanwhile, so transfers_ can
 * grow during a read.
 */
#include "display/x11/selections.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <algorithm>
#include <chrono>

#include "base/utf8.h"

namespace platform::x11 {
namespace {

// How long an owner may take to answer, and a reader to take each piece of a large text.
constexpr std::chrono::milliseconds kAnswerTime{2000};
// Texts above this go by INCR: the largest request the server takes, bounded to keep each
// request short.
constexpr std::size_t kLargestPiece = std::size_t{256} * 1024;

// Characters above U+00FF become '?': é turns into the single byte 0xE9, the euro sign is lost.
// utf8::decode moves `at` past what it read, which advances the loop.
std::string latin1_of(const std::string& utf8) {
  std::string out;
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t c = utf8::decode(utf8, at);
    out.push_back(c <= 0xFF ? static_cast<char>(c) : '?');
  }
  return out;
}

std::string utf8_of_latin1(const std::string& latin1) {
  std::string out;
  for (char c : latin1) {
    // Where char is signed, byte 0xE9 would widen to a negative value without the cast, not to
    // U+00E9.
    out += utf8::encode(static_cast<unsigned char>(c));
  }
  return out;
}

// The whole of a property's 8-bit value, deleted as it is read.
bool take_property(::Display* display, ::Window window, Atom property, Atom& type,
                   std::string& value) {
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The length counts 32-bit units, so 0x1FFFFFFF asks for just under 2 GiB, in effect everything.
  // During INCR the deletion is also the signal for the owner to send its next piece.
  if (XGetWindowProperty(display, window, property, 0, 0x1FFFFFFF, True, AnyPropertyType, &type,
                         &format, &count, &after, &data) != Success) {
    return false;
  }
  value.clear();
  if (data != nullptr) {
    // A value of another format is dropped but still counts as read. The INCR announcement has
    // format 32, so it comes back as a type with an empty value.
    if (format == 8) {
      value.assign(reinterpret_cast<const char*>(data), count);
    }
    XFree(data);
  }
  return true;
}

struct Wanted {
  ::Window window;
  Atom property;
};

// XCheckIfEvent calls these predicates while it walks its queue, so they may only look at the
// event and must not call Xlib.
int is_selection_notify(::Display*, XEvent* event, XPointer arg) {
  return event->type == SelectionNotify &&
         event->xselection.requestor == reinterpret_cast<Wanted*>(arg)->window;
}

// The state matters because deleting the property raises PropertyNotify as well.
int is_new_value(::Display*, XEvent* event, XPointer arg) {
  const auto* wanted = reinterpret_cast<Wanted*>(arg);
  return event->type == PropertyNotify && event->xproperty.window == wanted->window &&
         event->xproperty.atom == wanted->property && event->xproperty.state == PropertyNewValue;
}

}  // namespace

Selections::Selections(Connection& connection, ::Window window)
    : connection_(connection), window_(window) {}

std::size_t Selections::piece_size() const {
  long units = XExtendedMaxRequestSize(connection_.display());
  // Zero means that the server has no extended-length requests, so the ordinary limit applies.
  if (units == 0) {
    units = XMaxRequestSize(connection_.display());
  }
  // Both limits count 4-byte units, and 100 bytes are kept back for the rest of the request. 65535
  // units give 262140 - 100 = 262040 bytes, just under kLargestPiece (262144).
  const std::size_t request_bytes = static_cast<std::size_t>(units) * 4 - 100;
  return std::min(request_bytes, kLargestPiece);
}

void Selections::set_text(Atom selection, std::string utf8, Time time) {
  if (auto owned = owned_.find(selection); owned != owned_.end() && owned->second == utf8) {
    return;  // offered already, and still ours
  }
  XSetSelectionOwner(connection_.display(), selection, window_, time);
  // The server silently ignores a claim whose time is older than the current owner's, so only
  // asking back shows whether it took effect.
  if (XGetSelectionOwner(connection_.display(), selection) == window_) {
    owned_[selection] = std::move(utf8);
  }
}

bool Selections::handle(const XEvent& event) {
  switch (event.type) {
    case SelectionRequest:
      answer(event.xselectionrequest);
      return true;
    case SelectionClear:
      owned_.erase(event.xselectionclear.selection);
      return true;
    case PropertyNotify:
      // Deletions on window_ are left to the caller. On another window they may be a reader's
      // signal, and continue_transfer ignores those that match no transfer.
      if (event.xproperty.state == PropertyDelete && event.xproperty.window != window_) {
        continue_transfer(event.xproperty);
        return true;
      }
      return false;
    default:
      return false;
  }
}

void Selections::answer(const XSelectionRequestEvent& request) {
  const Atoms& atoms = connection_.atoms();
  // Old clients name no property: the target then is the property.
  Atom property = request.property != None ? request.property : request.target;
  // Stays None when the selection is not ours or the target is unknown. The reply is sent even
  // then, since a None property is how the requestor learns of the refusal.
  Atom given = None;
  auto owned = owned_.find(request.selection);
  if (owned != owned_.end()) {
    if (request.target == atoms.targets) {
      Atom targets[] = {atoms.targets, atoms.utf8_string, XA_STRING, atoms.text};
      XChangeProperty(connection_.display(), request.requestor, property, XA_ATOM, 32,
                      PropModeReplace, reinterpret_cast<unsigned char*>(targets), 4);
      given = property;
    } else if (request.target == atoms.utf8_string || request.target == atoms.text) {
      given = put_text(request, property, owned->second);
    } else if (request.target == XA_STRING) {
      given = put_text(request, property, latin1_of(owned->second));
    }
  }
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.property = given;
  reply.xselection.time = request.time;
  // Sent last: the requestor may read the property as soon as this arrives.
  XSendEvent(connection_.display(), request.requestor, False, NoEventMask, &reply);
}

Atom Selections::put_text(const XSelectionRequestEvent& request, Atom property,
                          const std::string& text) {
  ::Display* display = connection_.display();
  const Atom type = request.target == XA_STRING ? XA_STRING : connection_.atoms().utf8_string;
  if (text.size() <= piece_size()) {
    XChangeProperty(display, request.requestor, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
    return property;
  }
  // INCR: the size now, then a piece each time the reader deletes the property.
  XSelectInput(display, request.requestor, PropertyChangeMask);
  long size = static_cast<long>(text.size());
  XChangeProperty(display, request.requestor, property, connection_.atoms().incr, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(&size), 1);
  // The transfer keeps its own copy of the text, so a later set_text or SelectionClear does not
  // disturb it.
  transfers_.push_back(Transfer{request.requestor, property, type, text});
  return property;
}

void Selections::continue_transfer(const XPropertyEvent& event) {
  auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const Transfer& t) {
    return t.requestor == event.window && t.property == event.atom;
  });
  if (it == transfers_.end()) {
    return;
  }
  // With pieces of 262040 bytes, a text of 600000 goes as 262040, 262040 and 75920. The next
  // deletion finds nothing left, and length 0 writes the empty piece.
  const std::size_t length = std::min(piece_size(), it->data.size() - it->sent);
  XChangeProperty(connection_.display(), it->requestor, it->property, it->type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(it->data.data() + it->sent),
                  static_cast<int>(length));
  it->sent += length;
  if (length == 0) {  // the empty piece that ends it has gone
    XSelectInput(connection_.display(), it->requestor, NoEventMask);
    transfers_.erase(it);
  }
}

std::string Selections::text(Atom selection, Time time) {
  if (auto owned = owned_.find(selection); owned != owned_.end()) {
    return owned->second;
  }
  if (connection_.lost() || XGetSelectionOwner(connection_.display(), selection) == None) {
    return {};
  }
  std::string text = read_reply(connection_.atoms().utf8_string, time, selection);
  return text;
}

// A refusal repeats the request once as STRING; a second refusal gives an empty text. Each try has
// its own time limit.
std::string Selections::read_reply(Atom type_wanted, Time time, Atom selection) {
  ::Display* display = connection_.display();
  const Atom property = connection_.atoms().selection_property;
  // Removes what a late answer to an earlier read may have left, so that it is not taken for this
  // one.
  XDeleteProperty(display, window_, property);
  XConvertSelection(display, selection, type_wanted, property, window_, time);
  XEvent event;
  if (!wait_for(is_selection_notify, event)) {
    return {};
  }
  if (event.xselection.property == None) {
    // An owner that knows no UTF-8 may still give Latin-1.
    return type_wanted == XA_STRING ? std::string() : read_reply(XA_STRING, time, selection);
  }
  Atom type = None;
  std::string value;
  if (!take_property(display, window_, property, type, value)) {
    return {};
  }
  // Taking the announcement deleted it, which starts the owner sending. The pieces are assumed to
  // have the type asked for, and that decides whether Latin-1 is converted below.
  if (type == connection_.atoms().incr) {
    value = read_incremental();
    type = type_wanted;
  }
  return type == XA_STRING ? utf8_of_latin1(value) : value;
}

std::string Selections::read_incremental() {
  ::Display* display = connection_.display();
  std::string all;
  for (;;) {
    XEvent event;
    if (!wait_for(is_new_value, event)) {
      // A stall midway gives no text at all, not a truncated one.
      return {};
    }
    Atom type = None;
    std::string piece;
    if (!take_property(display, window_, connection_.atoms().selection_property, type, piece)) {
      return {};
    }
    if (piece.empty()) {
      return all;
    }
    all += piece;
  }
}

// Waits for the event that `predicate` picks, for our window and property; other events stay
// queued in order, except that requests for our own selections are answered meanwhile.
bool Selections::wait_for(int (*predicate)(::Display*, XEvent*, XPointer), XEvent& event) {
  ::Display* display = connection_.display();
  Wanted wanted{window_, connection_.atoms().selection_property};
  // Fixed once, so that unrelated events waking poll cannot prolong the wait.
  const auto deadline = std::chrono::steady_clock::now() + kAnswerTime;
  for (;;) {
    XFlush(display);
    if (connection_.lost()) {
      return false;
    }
    if (XCheckIfEvent(display, &event, predicate, reinterpret_cast<XPointer>(&wanted))) {
      return true;
    }
    XEvent request;
    while (XCheckTypedEvent(display, SelectionRequest, &request)) {
      answer(request.xselectionrequest);
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      return false;
    }
    pollfd x{connection_.fd(), POLLIN, 0};
    if (::poll(&x, 1, static_cast<int>(left.count())) > 0) {
      // Moves what has arrived into Xlib's queue without blocking, for the next turn to search.
      XEventsQueued(display, QueuedAfterReading);
    }
  }
}

}  // namespace platform::x11
