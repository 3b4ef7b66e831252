// The CLIPBOARD and PRIMARY selections, both ways, as UTF-8 text: what we own is offered by
// SelectionOwner, what another program owns is read by SelectionReader.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>

#include "display/x11/connection.h"
#include "display/x11/selection_owner.h"
#include "display/x11/selection_reader.h"

namespace platform::x11 {

class Selections {
 public:
  using Clock = SelectionOwner::Clock;

  // `window` is ours for as long as the selections are: it owns them.
  Selections(Connection& connection, ::Window window);

  void set_text(Atom selection, std::string utf8, Time time);
  // The selection's text (ours when we own it) as a paste takes it; empty when there is none or
  // the owner does not answer in time.
  std::string text(Atom selection, Time time);
  // True when the event was a selection's; then it has been answered.
  bool handle(const XEvent& event);

  // When the loop must next call expire() (an outgoing transfer to let go), if ever.
  std::optional<Clock::time_point> next_expiry() const { return owner_.next_expiry(); }
  void expire(Clock::time_point now = Clock::now()) { owner_.expire(now); }

 private:
  ::Window window_;
  SelectionOwner owner_;
  SelectionReader reader_;
};

}  // namespace platform::x11
