/*
 * Joins the two directions: a text we own is taken straight from owner_, without a round trip
 * through the server, and any other is read through reader_.
 */
#include "display/x11/selections.h"

#include "display/pasted_text.h"

namespace platform::x11 {

// reader_ keeps a reference to owner_, which is declared before it and so outlives it.
Selections::Selections(Connection& connection, ::Window window)
    : window_(window), owner_(connection, window), reader_(connection, owner_) {}

void Selections::set_text(Atom selection, std::string utf8, Time time) {
  owner_.set_text(selection, std::move(utf8), time);
}

std::string Selections::text(Atom selection, Time time) {
  if (const std::string* own = owner_.text(selection)) {
    return pasted_text(*own);
  }
  return reader_.read(selection, time);
}

bool Selections::handle(const XEvent& event) {
  switch (event.type) {
    case SelectionRequest:
      owner_.answer(event.xselectionrequest);
      return true;
    case SelectionClear:
      owner_.lost(event.xselectionclear.selection);
      return true;
    case PropertyNotify:
      // Deletions on our own window are no reader's progress; others count only when they match an
      // open transfer.
      return event.xproperty.state == PropertyDelete && event.xproperty.window != window_ &&
             owner_.on_property_deleted(event.xproperty);
    default:
      return false;
  }
}

}  // namespace platform::x11
