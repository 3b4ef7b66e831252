/*
 * Stores callbacks in a vector and gives out numbers made from the slot index, which find turns
 * back into an entry for the other look-ups. Freed slots are used again, so a number holds only
 * until it is freed and may later stand for another procedure. The global functions at the end
 * work on the current KernelState's table.
 */
#include "kernel/procedure_table.h"

#include "kernel/kernel_state.h"

namespace platform {

namespace {
// Instance numbers start high so that a stray small integer is never taken for one.
constexpr std::uint32_t kFirstNumber = 0x10000;
}  // namespace

FARPROC ProcedureTable::add(Entry entry) {
  entry.in_use = true;
  // The lowest free slot is taken first: with slots 0 and 2 in use, the new number is 0x10001.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].in_use) {
      entries_[i] = entry;
      return FARPROC(static_cast<std::uint32_t>(kFirstNumber + i));
    }
  }
  entries_.push_back(entry);
  return FARPROC(static_cast<std::uint32_t>(kFirstNumber + entries_.size() - 1));
}

FARPROC ProcedureTable::add_window_procedure(WindowProcedure procedure, bool permanent) {
  if (procedure == nullptr)
    return FARPROC();
  return add(Entry{procedure, nullptr, permanent});
}

FARPROC ProcedureTable::add_dialog_procedure(DialogProcedure procedure, bool permanent) {
  if (procedure == nullptr)
    return FARPROC();
  return add(Entry{nullptr, procedure, permanent});
}

const ProcedureTable::Entry* ProcedureTable::find(FARPROC procedure) const {
  // This test comes before the subtraction, which is unsigned and would wrap round for a smaller
  // number.
  if (procedure.value < kFirstNumber)
    return nullptr;
  std::size_t index = procedure.value - kFirstNumber;
  if (index >= entries_.size() || !entries_[index].in_use)
    return nullptr;
  return &entries_[index];
}

bool ProcedureTable::free(FARPROC procedure) {
  const Entry* entry = find(procedure);
  if (entry == nullptr || entry->permanent)
    return false;
  // The slot is emptied, not erased: erasing would shift the later entries and change what their
  // numbers stand for.
  entries_[procedure.value - kFirstNumber] = Entry{};
  return true;
}

bool ProcedureTable::contains(FARPROC procedure) const {
  return find(procedure) != nullptr;
}

bool ProcedureTable::is_dialog_procedure(FARPROC procedure) const {
  const Entry* entry = find(procedure);
  return entry != nullptr && entry->dialog != nullptr;
}

LRESULT ProcedureTable::call(FARPROC procedure, HWND hwnd, UINT message, WPARAM wParam,
                             LPARAM lParam) const {
  const Entry* entry = find(procedure);
  if (entry == nullptr)
    return 0;
  if (entry->window != nullptr)
    return entry->window(hwnd, message, wParam, lParam);
  // Both adding methods refuse null, so an entry in use without a window procedure has a dialog
  // procedure.
  return entry->dialog(hwnd, message, wParam, lParam);
}

std::size_t ProcedureTable::live_instances() const {
  std::size_t count = 0;
  for (const auto& entry : entries_)
    count += entry.in_use && !entry.permanent;
  return count;
}

bool ProcedureTable::consume_failure() {
  // After fail_call(3) the count goes 3, 2, 1, 0 and the third call fails. At 0 the countdown is
  // off, and such a failure takes nothing from failures_left_.
  if (calls_before_failure_ > 0 && --calls_before_failure_ == 0)
    return true;
  if (failures_left_ <= 0)
    return false;
  --failures_left_;
  return true;
}

}  // namespace platform

FARPROC MakeProcInstance(WindowProcedure procedure, HINSTANCE) {
  auto& table = platform::KernelState::current().procedures();
  // This runs before the null check in the table, so a call with a null procedure also uses up a
  // planned failure.
  if (table.consume_failure())
    return FARPROC();
  return table.add_window_procedure(procedure, false);
}

FARPROC MakeProcInstance(DialogProcedure procedure, HINSTANCE) {
  auto& table = platform::KernelState::current().procedures();
  if (table.consume_failure())
    return FARPROC();
  return table.add_dialog_procedure(procedure, false);
}

void FreeProcInstance(FARPROC procedure) {
  platform::KernelState::current().procedures().free(procedure);
}
