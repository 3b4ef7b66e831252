// Which look a program's windows are drawn in.
#include <algorithm>

#include "platform/win16.h"
#include "user/paint.h"
#include "user/window_manager.h"

namespace platform {

// The look belongs to the program instance, so its windows share one; an unknown window counts as
// flat.
Look look_of(HWND hwnd) {
  Window* w = window(hwnd);
  if (w == nullptr)
    return Look::flat;
  return windows().is_three_d(w->instance) ? Look::three_d : Look::flat;
}

void set_program_look(HINSTANCE instance, Look look) {
  windows().set_three_d(instance, look == Look::three_d);
  // Top-level windows of other instances are repainted too.
  for (HWND top : windows().top_levels()) {
    if (Window* t = window(top)) {
      t->frame_dirty = true;
      invalidate_window(*t, true);
    }
  }
}

}  // namespace platform
