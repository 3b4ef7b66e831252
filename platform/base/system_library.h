// A library of the system, by its soname, opened with dlopen when first needed instead of linked,
// so that a start that never needs it does not map it (nor what it brings). Never unloaded: some
// bring what cannot be unloaded safely (GLib), and the others are kept for the process anyway.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace platform {

class SystemLibrary {
 public:
  // The library, by its soname or its path, or nothing with *error saying why (not installed, or
  // not loadable).
  static std::optional<SystemLibrary> open(const char* name, std::string* error);

  // Sets `entry` to the library's function `name`; false, with *error, when it has none.
  template <class Function>
  bool find(Function& entry, const char* name, std::string* error) const {
    void* symbol = find_symbol(name, error);
    if (symbol == nullptr) {
      return false;
    }
    entry = reinterpret_cast<Function>(symbol);
    return true;
  }

 private:
  SystemLibrary(void* handle, std::string name) : handle_(handle), name_(std::move(name)) {}
  void* find_symbol(const char* name, std::string* error) const;

  void* handle_;
  std::string name_;
};

}  // namespace platform
