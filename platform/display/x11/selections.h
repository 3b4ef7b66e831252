// The CLIPBOARD and PRIMARY selections, both ways, as UTF-8 text.
//
// Owning: the text set is offered as UTF8_STRING (and STRING, TEXT, TARGETS) to every program
// that asks, while this program runs and its loop keeps handling events; large texts go by INCR,
// a piece each time the reader has taken the last one. Reading: the owner is asked and its
// answer awaited for a short while, with other events left queued for the loop.
#pragma once

#include <X11/Xlib.h>

#include <map>
#include <string>
#include <vector>

#include "display/x11/connection.h"

namespace platform::x11 {

class Selections {
 public:
  // `window` is ours for as long as the selections are: it owns them and receives their text.
  Selections(Connection& connection, ::Window window);

  void set_text(Atom selection, std::string utf8, Time time);
  // The selection's text (ours when we own it); empty when there is none or the owner is silent.
  std::string text(Atom selection, Time time);
  // True when the event was a selection's; then it has been answered.
  bool handle(const XEvent& event);

 private:
  struct Transfer {
    ::Window requestor;
    Atom property;
    Atom type;
    std::string data;
    std::size_t sent = 0;
  };

  void answer(const XSelectionRequestEvent& request);
  Atom put_text(const XSelectionRequestEvent& request, Atom property, const std::string& text);
  void continue_transfer(const XPropertyEvent& event);
  std::string read_reply(Atom type_wanted, Time time, Atom selection);
  std::string read_incremental();
  bool wait_for(int (*predicate)(::Display*, XEvent*, XPointer), XEvent& event);
  std::size_t piece_size() const;

  Connection& connection_;
  ::Window window_;
  std::map<Atom, std::string> owned_;
  std::vector<Transfer> transfers_;
};

}  // namespace platform::x11
