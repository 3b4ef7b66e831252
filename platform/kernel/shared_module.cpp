/*
 * Finds a module file by trying fixed places derived from the running program's own location, then
 * opens the first readable one and looks up a single symbol in it. Neither the working directory
 * nor a search path plays a part in choosing the file.
 */
#include "kernel/shared_module.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/system_library.h"

namespace platform {

namespace {

std::string program_folder() {
  std::array<char, 4096> path{};
  // readlink() adds no terminator, so the string is built from the returned length.
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0)
    return std::string();
  std::string program(path.data(), static_cast<std::size_t>(length));
  return program.substr(0, program.rfind('/') + 1);
}

#ifndef RIVERODUZU_MODULE_DIR
#define RIVERODUZU_MODULE_DIR "lib/riveroduzu"
#endif

// Beside the program (the build tree), then where the install puts it: a folder relative to the
// program's prefix, or an absolute one.
std::vector<std::string> module_candidates(const char* file_name) {
  const std::string folder = program_folder();
  if (folder.empty())
    return {};
  const std::string installed = RIVERODUZU_MODULE_DIR;
  // For a program in "/opt/x/bin/", the default gives "/opt/x/bin/../lib/riveroduzu/".
  const std::string installed_folder =
      installed.front() == '/' ? installed + "/" : folder + "../" + installed + "/";
  return {folder + file_name, installed_folder + file_name};
}

}  // namespace

void* load_module_symbol(const char* file_name, const char* symbol, std::string* error) {
  std::string tried;
  for (const std::string& path : module_candidates(file_name)) {
    if (::access(path.c_str(), R_OK) != 0) {
      tried += " " + path + " (" + std::strerror(errno) + ")";
      continue;
    }
    const std::optional<SystemLibrary> module = SystemLibrary::open(path.c_str(), error);
    void* found = nullptr;
    // The first readable candidate decides: if it fails to open or lacks the symbol, the next
    // place is not tried.
    if (!module || !module->find(found, symbol, error)) {
      return nullptr;
    }
    return found;
  }
  *error = std::string("no ") + file_name + " found:" + tried;
  return nullptr;
}

}  // namespace platform
