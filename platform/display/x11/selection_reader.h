// Reading another program's selection: its owner is asked for UTF8_STRING (then STRING), and
// its answer awaited with the other events left queued for the loop, while requests for our own
// selections are still answered.
//
// Each read has a window of its own, which receives the answer and is destroyed when the read
// ends: an owner still sending pieces of an abandoned INCR transfer then writes to no window of
// ours, and a later read cannot take its pieces for its own. The read keeps the limits of
// display/pasted_text.h: one deadline for the whole transfer and a byte limit.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>

#include "display/pasted_text.h"
#include "display/x11/connection.h"
#include "display/x11/selection_owner.h"

namespace platform::x11 {

class SelectionReader {
 public:
  // `owner` answers the requests for our own selections that come while a read waits.
  SelectionReader(Connection& connection, SelectionOwner& owner);

  // The selection's text as a paste takes it; empty when there is none, or when the owner is
  // silent, refuses, or passes the time limit.
  std::string read(Atom selection, Time time);

 private:
  struct Value {
    bool exists = false;
    Atom type = None;
    int format = 0;
    std::string bytes;
    bool more = false;  // the property holds more than the byte limit
  };
  class Requestor;

  std::optional<Value> ask(::Window requestor, Atom selection, Atom target, Time time,
                           const PasteTransfer& transfer);
  bool read_incremental(::Window requestor, PasteTransfer& transfer);
  Value take_property(::Window requestor);
  bool wait_for(int (*predicate)(::Display*, XEvent*, XPointer), ::Window requestor,
                const PasteTransfer& transfer, XEvent& event);

  Connection& connection_;
  SelectionOwner& owner_;
};

}  // namespace platform::x11
