#include "kernel/runtime_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {
namespace {

std::string chosen_path() {
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg != nullptr && xdg[0] == '/') {
    return std::string(xdg) + "/win16";
  }
  return "/tmp/win16-" + std::to_string(getuid());
}

bool is_private_directory(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) {
    return false;
  }
  return S_ISDIR(status.st_mode) && status.st_uid == geteuid() && (status.st_mode & 07777) == 0700;
}

}  // namespace

std::optional<std::string> runtime_directory() {
  std::string path = chosen_path();
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    return std::nullopt;
  }
  if (!is_private_directory(path)) {
    return std::nullopt;
  }
  return path;
}

}  // namespace platform
