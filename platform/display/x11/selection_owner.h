// Our side of the selections we own (CLIPBOARD and PRIMARY): the text set is offered as
// UTF8_STRING (and STRING, TEXT, TARGETS) to every program that asks, while this program runs and
// its loop keeps handling events.
//
// A text above one request's size goes by INCR: the size first, then a piece each time the reader
// deletes the property. Each such transfer shares the one copy of the text, and is let go when it
// has taken longer than kTransferTime or when more than kOpenTransfers are open (the oldest goes
// first), so readers that never take their pieces cannot make the program hold on to memory.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/x11/connection.h"

namespace platform::x11 {

class SelectionOwner {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds kTransferTime{10};
  static constexpr std::size_t kOpenTransfers = 8;

  // `window` owns the selections; it is ours for as long as this object is.
  SelectionOwner(Connection& connection, ::Window window);

  void set_text(Atom selection, std::string utf8, Time time);
  // Our text for the selection, or nullptr when another program owns it.
  const std::string* text(Atom selection) const;

  void answer(const XSelectionRequestEvent& request);
  void lost(Atom selection) { owned_.erase(selection); }
  // True when the event was a reader taking a piece of one of our transfers; the next is then put.
  bool on_property_deleted(const XPropertyEvent& event);

  // The moment the next open transfer is let go, if any is open.
  std::optional<Clock::time_point> next_expiry() const;
  void expire(Clock::time_point now = Clock::now());
  std::size_t open_transfers() const { return transfers_.size(); }

 private:
  struct Transfer {
    ::Window requestor;
    Atom property;
    Atom type;
    std::shared_ptr<const std::string> data;
    std::size_t sent = 0;
    Clock::time_point deadline;
  };

  Atom put_text(const XSelectionRequestEvent& request, Atom property,
                const std::shared_ptr<const std::string>& text);
  void end_transfer(std::vector<Transfer>::iterator transfer);
  std::size_t piece_size() const;

  Connection& connection_;
  ::Window window_;
  std::map<Atom, std::shared_ptr<const std::string>> owned_;
  std::vector<Transfer> transfers_;  // oldest first
};

}  // namespace platform::x11
