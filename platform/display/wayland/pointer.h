// The seat's pointer: enter and leave, motion, buttons with the classic click count, and the
// wheel in notches (positive away from the user).
#pragma once

#include <optional>

#include "display/wayland/cursor.h"
#include "display/wayland/input_state.h"
#include "display/wayland/proxy.h"

namespace platform::wayland {

class Pointer {
 public:
  Pointer(wl_pointer* pointer, InputState& input, Cursor& cursor);
  Pointer(const Pointer&) = delete;
  Pointer& operator=(const Pointer&) = delete;

  // The window the pointer is in (or, while a button is held, where it went down).
  std::optional<WindowRole> window() const { return window_; }

 private:
  static const wl_pointer_listener kListener;
  static void on_enter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface,
                       wl_fixed_t x, wl_fixed_t y);
  static void on_leave(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface);
  static void on_motion(void* data, wl_pointer*, std::uint32_t time, wl_fixed_t x, wl_fixed_t y);
  static void on_button(void* data, wl_pointer*, std::uint32_t serial, std::uint32_t time,
                        std::uint32_t button, std::uint32_t state);
  static void on_axis(void* data, wl_pointer*, std::uint32_t time, std::uint32_t axis,
                      wl_fixed_t value);
  static void on_frame(void* data, wl_pointer*);
  static void on_axis_source(void* data, wl_pointer*, std::uint32_t source);
  static void on_axis_stop(void* data, wl_pointer*, std::uint32_t time, std::uint32_t axis);
  static void on_axis_discrete(void* data, wl_pointer*, std::uint32_t axis, std::int32_t steps);

  void move_to(wl_fixed_t x, wl_fixed_t y);
  void wheel(int notches);

  PointerPtr pointer_;
  InputState& input_;
  Cursor& cursor_;
  std::optional<WindowRole> window_;
  int x_ = 0;
  int y_ = 0;
  bool discrete_seen_ = false;  // the current frame's wheel came in steps
  double smooth_scroll_ = 0;    // a touchpad's scrolling not yet a whole notch
};

}  // namespace platform::wayland
