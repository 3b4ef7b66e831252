/*
 * Builds the parts of the window system, registers the built-in window classes once the new object
 * is current, and takes the parts down in a set order. Installed objects form a stack linked
 * through previous_, so they must be destroyed in the reverse order of their creation.
 */
#include "user/system.h"

#include <cstdio>
#include <cstdlib>

#include "gdi/gdi_state.h"
#include "kernel/module_table.h"
#include "kernel/procedure_table.h"
#include "user/composition_window.h"
#include "user/desktop_launch.h"
#include "user/message_port_link.h"
#include "user/window_manager.h"

namespace platform {

namespace {
System* installed = nullptr;
}

void register_window_system_classes();

System::System(std::unique_ptr<Display> display)
    : display_(std::move(display)),
      modules_(std::make_unique<ModuleTable>()),
      procedures_(std::make_unique<ProcedureTable>()),
      gdi_(std::make_unique<gdi::GdiState>()),
      windows_(std::make_unique<WindowManager>()),
      launches_(std::make_unique<DesktopLaunches>(*display_)) {
  if (display_)
    metrics_ = display_->metrics();
  previous_ = installed;
  installed = this;
  register_window_system_classes();
  register_control_classes();
  register_menu_classes();
  register_composition_class();
}

System::~System() {
  // The launches go first because they were built on the display. installed still points here
  // until windows and GDI state are gone, so current() keeps working during their teardown.
  launches_.reset();
  windows_.reset();
  gdi_.reset();
  installed = previous_;
}

System& System::current() {
  if (installed == nullptr) {
    std::fputs("platform: no window system is running\n", stderr);
    std::abort();
  }
  return *installed;
}

bool System::has_current() {
  return installed != nullptr;
}

}  // namespace platform
