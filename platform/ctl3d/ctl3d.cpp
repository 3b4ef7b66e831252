// The 3D-look switch: a program's dialogs turn grey and 3D once it has both registered and asked
// for automatic subclassing, and flat again when it unregisters.
#include "platform/ctl3d.h"

#include <set>

#include "kernel/kernel_state.h"
#include "kernel/module_table.h"
#include "user/services.h"
#include "user/user_state.h"

namespace platform {
namespace {

struct Ctl3dPrograms {
  std::set<WORD> registered;
  std::set<WORD> subclassed;
};

Ctl3dPrograms& programs() {
  return UserState::current().area_state<Ctl3dPrograms>();
}

bool is_program(HINSTANCE instance) {
  return KernelState::current().modules().find(instance) != nullptr;
}

void update_look(HINSTANCE instance) {
  const Ctl3dPrograms& p = programs();
  const bool three_d =
      p.registered.contains(instance.value) && p.subclassed.contains(instance.value);
  set_program_look(instance, three_d ? Look::three_d : Look::flat);
}

}  // namespace
}  // namespace platform

BOOL Ctl3dRegister(HINSTANCE instance) {
  if (!platform::is_program(instance))
    return FALSE;
  platform::programs().registered.insert(instance.value);
  platform::update_look(instance);
  return TRUE;
}

BOOL Ctl3dAutoSubclass(HINSTANCE instance) {
  if (!platform::is_program(instance))
    return FALSE;
  platform::programs().subclassed.insert(instance.value);
  platform::update_look(instance);
  return TRUE;
}

BOOL Ctl3dUnregister(HINSTANCE instance) {
  if (!platform::is_program(instance))
    return FALSE;
  platform::programs().registered.erase(instance.value);
  platform::programs().subclassed.erase(instance.value);
  platform::update_look(instance);
  return TRUE;
}
