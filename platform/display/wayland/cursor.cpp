/*
 * Loads the arrow on the first show into a surface of its own, which later shows reuse. A failed
 * load is not tried again: arrow_ stays null and show does nothing.
 */
#include "display/wayland/cursor.h"

#include <cstdlib>

namespace platform::wayland {
namespace {

constexpr int kDefaultSize = 24;

int theme_size() {
  const char* size = std::getenv("XCURSOR_SIZE");
  const int wanted = size != nullptr ? std::atoi(size) : 0;
  // "48" gives 48; unset, "abc", "-5" and "300" all give 24.
  return wanted > 0 && wanted <= 256 ? wanted : kDefaultSize;
}

}  // namespace

bool Cursor::load() {
  tried_ = true;
  // The user's theme (XCURSOR_THEME, else "default"); libwayland-cursor falls back to its own.
  theme_.reset(
      wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), theme_size() * scale_.buffer, shm_));
  if (!theme_) {
    return false;
  }
  wl_cursor* arrow = wl_cursor_theme_get_cursor(theme_.get(), "left_ptr");
  if (arrow == nullptr) {
    arrow = wl_cursor_theme_get_cursor(theme_.get(), "default");
  }
  if (arrow == nullptr || arrow->image_count == 0) {
    return false;
  }
  // Only the first image is used, so an animated cursor stands still.
  arrow_ = arrow->images[0];
  surface_.reset(wl_compositor_create_surface(compositor_));
  if (scale_.buffer != 1) {
    // At scale 2 a size of 24 was loaded as 48 pixels; this shows it at 24 again.
    wl_surface_set_buffer_scale(surface_.get(), scale_.buffer);
  }
  wl_surface_attach(surface_.get(), wl_cursor_image_get_buffer(arrow_), 0, 0);
  wl_surface_damage(surface_.get(), 0, 0, INT32_MAX, INT32_MAX);
  wl_surface_commit(surface_.get());
  return true;
}

void Cursor::show(wl_pointer* pointer, std::uint32_t serial) {
  if (!tried_) {
    load();
  }
  if (arrow_ == nullptr) {
    return;
  }
  // The hotspot is in image pixels but is sent in surface units: 8 at scale 2 becomes 4.
  wl_pointer_set_cursor(pointer, serial, surface_.get(),
                        static_cast<std::int32_t>(arrow_->hotspot_x) / scale_.buffer,
                        static_cast<std::int32_t>(arrow_->hotspot_y) / scale_.buffer);
}

}  // namespace platform::wayland
