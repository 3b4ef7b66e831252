#include "platform/registered_messages.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

#include "kernel/atom_table.h"
#include "kernel/diagnostics.h"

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
    UINT number = table_->add(name);
    if (number == 0) {
      say_failure(name);
    }
    return number;
  }

 private:
  // A program that goes on without its message would drop what other programs send it unseen.
  void say_failure(LPCSTR name) const {
    const int error = errno;
    std::string what = std::string("cannot register the message \"") + name + "\"";
    if (table_->file().empty()) {
      platform::say_once(what + ": no runtime directory can be used");
    } else if (error == ENOSPC) {
      platform::say_once(what + " in " + table_->file() + ": the table is full");
    } else {
      platform::say_once(what + " in " + table_->file() + ": " + std::strerror(error));
    }
  }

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
