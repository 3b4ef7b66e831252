#include "base/system_library.h"

#include <dlfcn.h>

namespace platform {

std::optional<SystemLibrary> SystemLibrary::open(const char* soname, std::string* error) {
  void* handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle == nullptr) {
    const char* why = ::dlerror();
    *error = why != nullptr ? why : std::string(soname) + ": cannot be loaded";
    return std::nullopt;
  }
  return SystemLibrary(handle, soname);
}

void* SystemLibrary::find_symbol(const char* name, std::string* error) const {
  ::dlerror();
  void* symbol = ::dlsym(handle_, name);
  if (symbol == nullptr) {
    const char* why = ::dlerror();
    *error = std::string(soname_) + ": " + (why != nullptr ? why : std::string("has no ") + name);
  }
  return symbol;
}

}  // namespace platform
