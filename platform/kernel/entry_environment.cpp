/*
 * Keeps a copy of the environment from start-up and builds from it the one handed to child
 * processes, minus the variables that belong to this program's own launch. Later changes to the
 * environment therefore do not reach the children.
 */
#include "kernel/entry_environment.h"

#include <array>
#include <optional>
#include <string_view>

extern char** environ;

namespace platform {
namespace {

constexpr std::array<std::string_view, 2> kStartVariables = {"DESKTOP_STARTUP_ID",
                                                             "XDG_ACTIVATION_TOKEN"};

// Set once by the start-up, before anything else runs, and only read afterwards.
std::optional<std::vector<std::string>>& kept() {
  static std::optional<std::vector<std::string>> environment;
  return environment;
}

std::vector<std::string> copy_of(char** environment) {
  std::vector<std::string> entries;
  for (char** entry = environment; entry != nullptr && *entry != nullptr; ++entry) {
    entries.emplace_back(*entry);
  }
  return entries;
}

bool names_start_variable(std::string_view entry) {
  // An entry without "=" is compared whole, because find() then gives npos.
  std::string_view name = entry.substr(0, entry.find('='));
  for (std::string_view variable : kStartVariables) {
    if (name == variable) {
      return true;
    }
  }
  return false;
}

}  // namespace

void keep_entry_environment(char** environment) {
  kept() = copy_of(environment);
}

std::vector<std::string> child_environment() {
  // If nothing was kept, the current environment serves instead. Either way the filter works on a
  // copy, so the kept entries stay complete.
  std::vector<std::string> entries = kept() ? *kept() : copy_of(environ);
  std::erase_if(entries, names_start_variable);
  return entries;
}

}  // namespace platform
