// The pointer's picture over our windows: the desktop's arrow from the cursor theme, loaded when
// the pointer first enters one of them (a compositor shows nothing it was not given).
#pragma once

#include <wayland-cursor.h>

#include <memory>

#include "display/wayland/input_state.h"
#include "display/wayland/proxy.h"

namespace platform::wayland {

class Cursor {
 public:
  // The arrow follows the buffer scale of our surfaces, as `scale` has it when first shown.
  Cursor(wl_compositor* compositor, wl_shm* shm, const Scale& scale)
      : compositor_(compositor), shm_(shm), scale_(scale) {}
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

  // Shows the arrow for the pointer that entered with `serial`.
  void show(wl_pointer* pointer, std::uint32_t serial);

 private:
  struct ThemeDeleter {
    void operator()(wl_cursor_theme* theme) const { wl_cursor_theme_destroy(theme); }
  };

  bool load();

  wl_compositor* compositor_;
  wl_shm* shm_;
  const Scale& scale_;
  bool tried_ = false;
  std::unique_ptr<wl_cursor_theme, ThemeDeleter> theme_;
  wl_cursor_image* arrow_ = nullptr;  // owned by the theme
  SurfacePtr surface_;
};

}  // namespace platform::wayland
