// The kernel's state in one System: the modules the program registered (with their resources) and
// its procedure instances. The current one is what the kernel's classic functions act on.
#pragma once

#include "base/current.h"
#include "kernel/module_table.h"
#include "kernel/procedure_table.h"

namespace platform {

class KernelState : public Current<KernelState> {
 public:
  static constexpr const char* kNoneCurrent = "platform: no window system is running\n";

  KernelState() = default;

  ModuleTable& modules() { return modules_; }
  ProcedureTable& procedures() { return procedures_; }

 private:
  ModuleTable modules_;
  ProcedureTable procedures_;
};

}  // namespace platform
