// The modules of this process: each registered ModuleDefinition and the HINSTANCE standing for it.
#pragma once

#include <string_view>
#include <vector>

#include "platform/module.h"
#include "platform/types.h"

namespace platform {

class ModuleTable {
 public:
  HINSTANCE add(const win16::ModuleDefinition& module);
  // Nullptr for an instance that names no module.
  const win16::ModuleDefinition* find(HINSTANCE instance) const;

  // Resources by name or number (MAKEINTRESOURCE, or "#101"); nullptr when absent.
  const win16::DialogTemplate* dialog(HINSTANCE instance, LPCSTR name) const;
  const win16::BinaryResource* icon(HINSTANCE instance, LPCSTR name) const;
  const win16::BinaryResource* bitmap(HINSTANCE instance, LPCSTR name) const;

 private:
  std::vector<const win16::ModuleDefinition*> modules_;
};

// A resource name as given to LoadIcon and friends: a number, or a string ("#101" is a number).
struct ResourceName {
  bool is_number = false;
  WORD number = 0;
  std::string_view text;
};
ResourceName parse_resource_name(LPCSTR name);
bool resource_matches(const win16::BinaryResource& resource, const ResourceName& name);

}  // namespace platform
