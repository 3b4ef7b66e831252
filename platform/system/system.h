// The platform's whole state, in one owned object above the layers it composes.
//
// A System is made at start-up (or by a test) with the display backend it runs on. It owns one
// state per layer, each the current one of its kind while the System lives: the kernel's
// (procedure instances and modules, KernelState), GDI's (objects, device contexts, fonts,
// GdiState) and the window system's (windows, messages, the display, UserState). The classic API's
// free functions reach each through its own `current()`, so a test that makes a fresh System
// starts from nothing.
#pragma once

#include <memory>

#include "display/backend.h"
#include "gdi/frame_geometry.h"
#include "gdi/gdi_state.h"
#include "kernel/kernel_state.h"
#include "user/user_state.h"

namespace platform {

class System {
 public:
  explicit System(std::unique_ptr<Display> display, gdi::FrameMetrics frame = {});
  ~System();
  System(const System&) = delete;
  System& operator=(const System&) = delete;

 private:
  std::unique_ptr<Display> display_;
  KernelState kernel_;
  gdi::GdiState gdi_;
  UserState user_;
};

}  // namespace platform
