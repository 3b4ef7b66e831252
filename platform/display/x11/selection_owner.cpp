/*
 * Answers other programs' requests for the selections that window_ owns. set_text() records a text
 * once the server confirms the ownership; answer() finds it by selection, writes it to the
 * requestor's property and then sends the notification. A text larger than piece_size() becomes an
 * entry in transfers_, which property deletions move on piece by piece until an empty piece is
 * written. Finished, expired and displaced transfers all leave through end_transfer(), which keeps
 * the event interest in the reader's window in step with the list.
 */
#include "display/x11/selection_owner.h"

#include <X11/Xatom.h>

#include <algorithm>

#include "display/x11/selection_text.h"

namespace platform::x11 {
namespace {

// Texts above this go by INCR: the largest request the server takes, bounded to keep each
// request short.
constexpr std::size_t kLargestPiece = std::size_t{256} * 1024;

}  // namespace

SelectionOwner::SelectionOwner(Connection& connection, ::Window window)
    : connection_(connection), window_(window) {}

// Xlib counts request sizes in units of 4 bytes, and returns 0 for the extended size when the
// server lacks big requests. The 100 bytes taken off leave room for the request's own header:
// 65535 units give 262040 bytes, just under kLargestPiece.
std::size_t SelectionOwner::piece_size() const {
  long units = XExtendedMaxRequestSize(connection_.display());
  if (units == 0) {
    units = XMaxRequestSize(connection_.display());
  }
  const std::size_t request_bytes = static_cast<std::size_t>(units) * 4 - 100;
  return std::min(request_bytes, kLargestPiece);
}

void SelectionOwner::set_text(Atom selection, std::string utf8, Time time) {
  if (auto owned = owned_.find(selection); owned != owned_.end() && *owned->second == utf8) {
    return;  // offered already, and still ours
  }
  XSetSelectionOwner(connection_.display(), selection, window_, time);
  // XSetSelectionOwner reports no refusal, and the server ignores a request whose time is out of
  // date, so the owner is asked back. The new text gets its own shared string; transfers already
  // running keep the old one.
  if (XGetSelectionOwner(connection_.display(), selection) == window_) {
    owned_[selection] = std::make_shared<const std::string>(std::move(utf8));
  }
}

const std::string* SelectionOwner::text(Atom selection) const {
  auto owned = owned_.find(selection);
  return owned != owned_.end() ? owned->second.get() : nullptr;
}

void SelectionOwner::answer(const XSelectionRequestEvent& request) {
  const Atoms& atoms = connection_.atoms();
  // Old clients name no property: the target then is the property.
  Atom property = request.property != None ? request.property : request.target;
  // Stays None for a selection we don't hold or a target we can't give; the reply is sent even so,
  // since None is how a requestor learns of the refusal.
  Atom given = None;
  auto owned = owned_.find(request.selection);
  if (owned != owned_.end()) {
    if (request.target == atoms.targets) {
      Atom targets[] = {atoms.targets, atoms.utf8_string, XA_STRING, atoms.text};
      // Format 32 data is passed to Xlib as an array of longs, which is what Atom is, whatever the
      // width on the wire.
      XChangeProperty(connection_.display(), request.requestor, property, XA_ATOM, 32,
                      PropModeReplace, reinterpret_cast<unsigned char*>(targets), 4);
      given = property;
    } else if (request.target == atoms.utf8_string || request.target == atoms.text) {
      given = put_text(request, property, owned->second);
    } else if (request.target == XA_STRING) {
      given = put_text(request, property,
                       std::make_shared<const std::string>(latin1_of(*owned->second)));
    }
  }
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.property = given;
  reply.xselection.time = request.time;
  XSendEvent(connection_.display(), request.requestor, False, NoEventMask, &reply);
}

Atom SelectionOwner::put_text(const XSelectionRequestEvent& request, Atom property,
                              const std::shared_ptr<const std::string>& text) {
  ::Display* display = connection_.display();
  const Atom type = request.target == XA_STRING ? XA_STRING : connection_.atoms().utf8_string;
  if (text->size() <= piece_size()) {
    XChangeProperty(display, request.requestor, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text->data()),
                    static_cast<int>(text->size()));
    return property;
  }
  // INCR: the size now, then a piece each time the reader deletes the property.
  expire();
  if (transfers_.size() >= kOpenTransfers) {
    end_transfer(transfers_.begin());
  }
  // Must follow the eviction, which may have cleared the interest in this same window, and precede
  // the property, or its deletion could go unseen.
  XSelectInput(display, request.requestor, PropertyChangeMask);
  long size = static_cast<long>(text->size());
  XChangeProperty(display, request.requestor, property, connection_.atoms().incr, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(&size), 1);
  transfers_.push_back(
      Transfer{request.requestor, property, type, text, 0, Clock::now() + kTransferTime});
  return property;
}

bool SelectionOwner::on_property_deleted(const XPropertyEvent& event) {
  auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const Transfer& t) {
    return t.requestor == event.window && t.property == event.atom;
  });
  if (it == transfers_.end()) {
    return false;
  }
  // The first deletion is that of the INCR header. With pieces of 262144 bytes, a text of 600000
  // goes as 262144, 262144, 75712 and then 0 bytes. The deadline is not renewed on the way: it
  // covers the whole transfer.
  const std::string& data = *it->data;
  const std::size_t length = std::min(piece_size(), data.size() - it->sent);
  XChangeProperty(connection_.display(), it->requestor, it->property, it->type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(data.data() + it->sent),
                  static_cast<int>(length));
  it->sent += length;
  if (length == 0) {  // the empty piece that ends it has gone
    end_transfer(it);
  }
  return true;
}

// Our interest in the reader's window goes with its last transfer.
void SelectionOwner::end_transfer(std::vector<Transfer>::iterator transfer) {
  // Copied because erase() invalidates the iterator; another transfer to the same window, on a
  // different property, still needs its events.
  const ::Window requestor = transfer->requestor;
  transfers_.erase(transfer);
  if (std::none_of(transfers_.begin(), transfers_.end(),
                   [requestor](const Transfer& t) { return t.requestor == requestor; })) {
    XSelectInput(connection_.display(), requestor, NoEventMask);
  }
}

std::optional<SelectionOwner::Clock::time_point> SelectionOwner::next_expiry() const {
  std::optional<Clock::time_point> next;
  for (const Transfer& transfer : transfers_) {
    if (!next || transfer.deadline < *next) {
      next = transfer.deadline;
    }
  }
  return next;
}

void SelectionOwner::expire(Clock::time_point now) {
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    if (it->deadline <= now) {
      // Erasing invalidates `it`, so the position is kept as an index; the next transfer has moved
      // into it and is looked at without a step forward.
      const std::ptrdiff_t at = it - transfers_.begin();
      end_transfer(it);
      it = transfers_.begin() + at;
    } else {
      ++it;
    }
  }
}

}  // namespace platform::x11
