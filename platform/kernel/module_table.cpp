/*
 * Hands out small numbers for registered modules and looks up their dialogs, icons and bitmaps by
 * name or number. A lookup first turns the instance into a module, then parses the requested name
 * once and compares it with the module's resources in order, so the first match wins.
 */
#include "kernel/module_table.h"

#include <strings.h>

#include <charconv>
#include <cstdint>

namespace platform {

// The instance is the position in modules_ plus one, which keeps 0 free for "no module". Adding
// the same object again gives its first number: the second module added gets 2 both times. Only
// the address is kept, so the module must outlive the table.
HINSTANCE ModuleTable::add(const win16::ModuleDefinition& module) {
  for (std::size_t i = 0; i < modules_.size(); ++i) {
    if (modules_[i] == &module)
      return HINSTANCE(static_cast<std::uint16_t>(i + 1));
  }
  modules_.push_back(&module);
  return HINSTANCE(static_cast<std::uint16_t>(modules_.size()));
}

const win16::ModuleDefinition* ModuleTable::find(HINSTANCE instance) const {
  if (instance.value == 0 || instance.value > modules_.size())
    return nullptr;
  return modules_[instance.value - 1];
}

ResourceName parse_resource_name(LPCSTR name) {
  ResourceName parsed;
  if (IS_INTRESOURCE(name)) {
    parsed.is_number = true;
    parsed.number = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
    return parsed;
  }
  std::string_view text(name);
  if (text.size() > 1 && text[0] == '#') {
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), value);
    // The whole rest must be digits within a WORD: "#101" becomes 101, while "#12a" and "#70000"
    // stay text.
    if (error == std::errc() && end == text.data() + text.size() && value <= 0xFFFF) {
      parsed.is_number = true;
      parsed.number = static_cast<WORD>(value);
      return parsed;
    }
  }
  // This view borrows the caller's string, which must outlive the result.
  parsed.text = text;
  return parsed;
}

bool resource_matches(const win16::BinaryResource& resource, const ResourceName& name) {
  if (name.is_number)
    return resource.name == nullptr && resource.id == name.number;
  // Comparing lengths first keeps a mere prefix from matching.
  return resource.name != nullptr &&
         name.text.size() == std::char_traits<char>::length(resource.name) &&
         strncasecmp(resource.name, name.text.data(), name.text.size()) == 0;
}

namespace {
const win16::BinaryResource* find_in(std::span<const win16::BinaryResource> resources,
                                     LPCSTR name) {
  // Null would otherwise parse as resource number 0.
  if (name == nullptr)
    return nullptr;
  ResourceName parsed = parse_resource_name(name);
  for (const auto& resource : resources) {
    if (resource_matches(resource, parsed))
      return &resource;
  }
  return nullptr;
}
}  // namespace

const win16::DialogTemplate* ModuleTable::dialog(HINSTANCE instance, LPCSTR name) const {
  const auto* module = find(instance);
  if (module == nullptr || name == nullptr)
    return nullptr;
  ResourceName parsed = parse_resource_name(name);
  // Dialogs are found by number alone; a textual name finds nothing.
  if (!parsed.is_number)
    return nullptr;
  for (const auto& dialog : module->dialogs) {
    if (dialog.id == parsed.number)
      return &dialog;
  }
  return nullptr;
}

const win16::BinaryResource* ModuleTable::icon(HINSTANCE instance, LPCSTR name) const {
  const auto* module = find(instance);
  return module ? find_in(module->icons, name) : nullptr;
}

const win16::BinaryResource* ModuleTable::bitmap(HINSTANCE instance, LPCSTR name) const {
  const auto* module = find(instance);
  return module ? find_in(module->bitmaps, name) : nullptr;
}

}  // namespace platform
