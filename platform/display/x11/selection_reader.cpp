#include "display/x11/selection_reader.h"

#include <X11/Xatom.h>
#include <poll.h>

#include "display/x11/selection_text.h"

namespace platform::x11 {
namespace {

struct Wanted {
  ::Window window;
  Atom property;
};

int is_selection_notify(::Display*, XEvent* event, XPointer arg) {
  return event->type == SelectionNotify &&
         event->xselection.requestor == reinterpret_cast<Wanted*>(arg)->window;
}

int is_new_value(::Display*, XEvent* event, XPointer arg) {
  const auto* wanted = reinterpret_cast<Wanted*>(arg);
  return event->type == PropertyNotify && event->xproperty.window == wanted->window &&
         event->xproperty.atom == wanted->property && event->xproperty.state == PropertyNewValue;
}

}  // namespace

// The window one read receives its answer on: unmapped, input only, destroyed with the read.
class SelectionReader::Requestor {
 public:
  explicit Requestor(Connection& connection) : connection_(connection) {
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    xid_ = XCreateWindow(connection.display(), connection.root(), -10, -10, 1, 1, 0, CopyFromParent,
                         InputOnly, CopyFromParent, CWEventMask, &attributes);
  }
  ~Requestor() {
    if (xid_ != None && !connection_.lost()) {
      XDestroyWindow(connection_.display(), xid_);
      XFlush(connection_.display());
    }
  }
  Requestor(const Requestor&) = delete;
  Requestor& operator=(const Requestor&) = delete;
  ::Window xid() const { return xid_; }

 private:
  Connection& connection_;
  ::Window xid_ = None;
};

SelectionReader::SelectionReader(Connection& connection, SelectionOwner& owner)
    : connection_(connection), owner_(owner) {}

std::string SelectionReader::read(Atom selection, Time time) {
  if (connection_.lost() || XGetSelectionOwner(connection_.display(), selection) == None) {
    return {};
  }
  Requestor requestor(connection_);
  if (requestor.xid() == None) {
    return {};
  }
  PasteTransfer transfer;
  std::optional<Value> value =
      ask(requestor.xid(), selection, connection_.atoms().utf8_string, time, transfer);
  if (!value) {
    // An owner that knows no UTF-8 may still give Latin-1.
    value = ask(requestor.xid(), selection, XA_STRING, time, transfer);
  }
  if (!value || !value->exists) {
    return {};
  }
  if (value->type == connection_.atoms().incr) {
    return read_incremental(requestor.xid(), transfer) ? transfer.text() : std::string();
  }
  std::optional<std::string> text = utf8_of_selection(value->type, value->format, value->bytes);
  if (!text) {
    return {};
  }
  transfer.add(*text);
  return transfer.text();
}

// The owner's answer to one request, its property taken; nothing when it refused, or when the
// read is over (the deadline passed, the connection went).
std::optional<SelectionReader::Value> SelectionReader::ask(::Window requestor, Atom selection,
                                                           Atom target, Time time,
                                                           const PasteTransfer& transfer) {
  XConvertSelection(connection_.display(), selection, target,
                    connection_.atoms().selection_property, requestor, time);
  XEvent event;
  if (!wait_for(is_selection_notify, requestor, transfer, event) ||
      event.xselection.property == None) {
    return std::nullopt;
  }
  return take_property(requestor);
}

// The pieces of an INCR transfer, each asked for by deleting the last, until the empty one that
// ends it: true then, or when the byte limit ends it early; false when the owner broke off, sent
// no text or passed the deadline.
bool SelectionReader::read_incremental(::Window requestor, PasteTransfer& transfer) {
  for (;;) {
    XEvent event;
    if (!wait_for(is_new_value, requestor, transfer, event)) {
      return false;
    }
    Value piece = take_property(requestor);
    if (!piece.exists) {
      continue;  // the new value was taken already: the INCR header's, or a piece read early
    }
    if (piece.format == 8 && piece.bytes.empty()) {
      return true;
    }
    std::optional<std::string> text = utf8_of_selection(piece.type, piece.format, piece.bytes);
    if (!text) {
      return false;
    }
    if (!transfer.add(*text) || piece.more) {
      return true;  // as much as a paste takes: the rest is not asked for
    }
  }
}

// The property's value, at most the byte limit of it, deleted as it is read (which asks an INCR
// owner for the next piece).
SelectionReader::Value SelectionReader::take_property(::Window requestor) {
  ::Display* display = connection_.display();
  const Atom property = connection_.atoms().selection_property;
  Value value;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const long units = static_cast<long>(kPasteByteLimit / 4 + 1);
  if (XGetWindowProperty(display, requestor, property, 0, units, True, AnyPropertyType, &value.type,
                         &value.format, &count, &after, &data) != Success) {
    return value;
  }
  value.exists = value.type != None;
  value.more = after > 0;
  if (data != nullptr) {
    if (value.format == 8) {
      value.bytes.assign(reinterpret_cast<const char*>(data), count);
    }
    XFree(data);
  }
  if (value.more) {
    XDeleteProperty(display, requestor, property);  // a read that leaves some deletes nothing
  }
  return value;
}

// Waits for the event that `predicate` picks, for the requestor and our property, until the
// transfer's deadline; other events stay queued in order, except that requests for our own
// selections are answered meanwhile.
bool SelectionReader::wait_for(int (*predicate)(::Display*, XEvent*, XPointer), ::Window requestor,
                               const PasteTransfer& transfer, XEvent& event) {
  ::Display* display = connection_.display();
  Wanted wanted{requestor, connection_.atoms().selection_property};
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
      owner_.answer(request.xselectionrequest);
    }
    const int left = transfer.time_left_ms();
    if (left == 0) {
      return false;
    }
    pollfd x{connection_.fd(), POLLIN, 0};
    if (::poll(&x, 1, left) > 0) {
      XEventsQueued(display, QueuedAfterReading);
    }
  }
}

}  // namespace platform::x11
