// Which look a program's windows are drawn in.
#include <algorithm>

#include "platform/win16.h"
#include "user/paint.h"
#include "user/system.h"
#include "user/window_manager.h"

namespace platform {

Look look_of(HWND hwnd) {
  Window* w = window(hwnd);
  if (w == nullptr)
    return Look::flat;
  const auto& programs = windows().three_d_programs;
  return std::find(programs.begin(), programs.end(), w->instance) != programs.end() ? Look::three_d
                                                                                    : Look::flat;
}

void set_program_look(HINSTANCE instance, Look look) {
  auto& programs = windows().three_d_programs;
  std::erase(programs, instance);
  if (look == Look::three_d)
    programs.push_back(instance);
  for (HWND top : windows().top_levels()) {
    if (Window* t = window(top)) {
      t->frame_dirty = true;
      invalidate_window(*t, true);
    }
  }
}

}  // namespace platform
