#include "platform/registered_messages.h"

#include <memory>
#include <mutex>

#include "kernel/atom_table.h"

namespace {

// The process's view of the shared table, as the classic API implies one. It follows the runtime
// directory of the moment, so a changed environment names a new table (with a fresh memory).
class ProcessAtoms {
 public:
  UINT add(LPCSTR name) {
    std::string file = platform::shared_atom_table_file();
    std::lock_guard lock(mutex_);
    if (!table_ || table_->file() != file) {
      table_ = std::make_unique<platform::AtomTable>(std::move(file));
    }
    return table_->add(name);
  }

 private:
  std::mutex mutex_;
  std::unique_ptr<platform::AtomTable> table_;
};

}  // namespace

UINT RegisterWindowMessage(LPCSTR name) {
  if (name == nullptr) {
    return 0;
  }
  static ProcessAtoms atoms;
  return atoms.add(name);
}
