// Turns the signals that ask a desktop program to end (SIGTERM, SIGINT, SIGHUP) into bytes on a
// pipe, so that the event loop sees them like any other input instead of dying or missing them.
// A signal that was ignored when the handlers are installed stays ignored: that is how nohup and a
// shell's background jobs ask a program not to end on a hang-up or an interrupt.
#pragma once

#include <signal.h>

#include <array>
#include <memory>
#include <string>

#include "display/pipe.h"

namespace platform {

class QuitSignals {
 public:
  // Installs the handlers; nullptr with *error set when the pipe or a handler cannot be made.
  // Only one QuitSignals may exist at a time.
  static std::unique_ptr<QuitSignals> install(std::string* error);
  ~QuitSignals();  // puts back the handlers that were there before
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // Readable once one of the signals has arrived; read it empty with drain().
  int fd() const { return pipe_.read_end.get(); }
  void drain();

 private:
  QuitSignals() = default;

  static constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};
  Pipe pipe_;
  std::array<struct sigaction, kSignals.size()> previous_{};  // what each signal had before
  std::array<int, kSignals.size()> signals_{};                // the signals of previous_
  std::size_t installed_ = 0;
};

}  // namespace platform
