/*
 * Turns the running program's own location into a short list of paths and takes the start symbol
 * from the first module file that can be read. Unreadable candidates are noted and skipped, while
 * a readable one that fails to load ends the search, so its error is reported and not hidden by a
 * later candidate. The error text is written only on failure.
 */
#include "accessibility/bridge_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace platform::a11y {

namespace {

std::string program_folder() {
  std::array<char, 4096> path{};
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0)
    return std::string();
  std::string program(path.data(), static_cast<std::size_t>(length));
  // The slash stays, since callers append names directly: /usr/bin/app gives /usr/bin/.
  return program.substr(0, program.rfind('/') + 1);
}

#ifndef RIVERODUZU_MODULE_DIR
#define RIVERODUZU_MODULE_DIR "lib/riveroduzu"
#endif

// Beside the program (the build tree), then where the install puts it: a folder relative to the
// program's prefix, or an absolute one.
std::vector<std::string> module_candidates() {
  const std::string folder = program_folder();
  if (folder.empty())
    return {};
  const std::string installed = RIVERODUZU_MODULE_DIR;
  const std::string installed_folder =
      installed.front() == '/' ? installed + "/" : folder + "../" + installed + "/";
  return {folder + kBridgeModuleName, installed_folder + kBridgeModuleName};
}

}  // namespace

StartBridgeFunction load_bridge_module(std::string* error) {
  std::string tried;
  for (const std::string& path : module_candidates()) {
    if (::access(path.c_str(), R_OK) != 0) {
      tried += " " + path + " (" + std::strerror(errno) + ")";
      continue;
    }
    // RTLD_NOW makes an unresolved function fail here, with a message, and not at some later call
    // into the module.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (module == nullptr) {
      const char* why = ::dlerror();
      *error = path + ": " + (why ? why : "cannot be loaded");
      return nullptr;
    }
    void* start = ::dlsym(module, kBridgeStartSymbol);
    if (start == nullptr) {
      *error = path + ": has no " + kBridgeStartSymbol;
      return nullptr;
    }
    return reinterpret_cast<StartBridgeFunction>(start);
  }
  *error = std::string("no ") + kBridgeModuleName + " found:" + tried;
  return nullptr;
}

}  // namespace platform::a11y
