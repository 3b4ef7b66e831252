/*
 * Wraps dlopen and dlsym so that a failed call leaves a readable reason in *error.
 */
#include "base/system_library.h"

#include <dlfcn.h>

namespace platform {

std::optional<SystemLibrary> SystemLibrary::open(const char* name, std::string* error) {
  void* handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle == nullptr) {
    const char* why = ::dlerror();
    *error = why != nullptr ? why : std::string(name) + ": cannot be loaded";
    return std::nullopt;
  }
  return SystemLibrary(handle, name);
}

// Clears any stale dlerror text first, so a null symbol that raised no error of its own gets the
// fallback message.
void* SystemLibrary::find_symbol(const char* name, std::string* error) const {
  ::dlerror();
  void* symbol = ::dlsym(handle_, name);
  if (symbol == nullptr) {
    const char* why = ::dlerror();
    *error = why != nullptr ? std::string(why) : name_ + ": has no " + name;
  }
  return symbol;
}

}  // namespace platform
