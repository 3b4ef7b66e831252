// Procedure instances: the numbers that stand for window and dialog procedures.
//
// MakeProcInstance enters a callback in this table and gives its number; GWL_WNDPROC holds such a
// number, and CallWindowProc, DialogBox and the window system call through it. The procedures of
// the built-in window classes are permanent entries; the program's instances are counted, so a
// test can see that every one it made was freed again.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/types.h"

namespace platform {

class ProcedureTable {
 public:
  FARPROC add_window_procedure(WindowProcedure procedure, bool permanent);
  FARPROC add_dialog_procedure(DialogProcedure procedure, bool permanent);
  // Frees a program's instance; permanent entries and unknown numbers are refused.
  bool free(FARPROC procedure);
  bool contains(FARPROC procedure) const;
  bool is_dialog_procedure(FARPROC procedure) const;

  // Calls the procedure; nothing (0) for an unknown number.
  LRESULT call(FARPROC procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) const;

  std::size_t live_instances() const;  // the program's instances not yet freed
  // For tests, failures as when the table is full: the next `count` MakeProcInstance calls fail,
  // or only the `nth` call from now (1 is the next one) while those before and after succeed.
  void fail_next(int count) { failures_left_ = count; }
  void fail_call(int nth) { calls_before_failure_ = nth; }
  bool consume_failure();

 private:
  struct Entry {
    WindowProcedure window = nullptr;
    DialogProcedure dialog = nullptr;
    bool permanent = false;
    bool in_use = false;
  };
  FARPROC add(Entry entry);
  const Entry* find(FARPROC procedure) const;

  std::vector<Entry> entries_;
  int failures_left_ = 0;
  int calls_before_failure_ = 0;  // counts down to the one failing call; 0 = none planned
};

}  // namespace platform
