#include "platform/registered_messages.h"

#include "kernel/atom_table.h"

namespace {

// One table per process, as the classic API implies: it names the shared file once.
platform::AtomTable& process_table() {
  static platform::AtomTable table(platform::shared_atom_table_file());
  return table;
}

}  // namespace

UINT RegisterWindowMessage(LPCSTR name) {
  if (name == nullptr) {
    return 0;
  }
  return process_table().add(name);
}
