/*
 * Looks up the module's start symbol through the shared-module loader and casts it to
 * StartBridgeFunction.
 */
#include "accessibility/bridge_loader.h"

#include "kernel/shared_module.h"

namespace platform::a11y {

StartBridgeFunction load_bridge_module(std::string* error) {
  return reinterpret_cast<StartBridgeFunction>(
      load_module_symbol(kBridgeModuleName, kBridgeStartSymbol, error));
}

}  // namespace platform::a11y
