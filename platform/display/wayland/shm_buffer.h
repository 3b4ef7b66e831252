// A window's pixels in shared memory (wl_shm), which the compositor reads until it releases the
// buffer. Each buffer remembers the part of the window that changed since it was last filled, so
// that filling it again copies only that part.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "display/wayland/proxy.h"
#include "gdi/surface.h"

namespace platform::wayland {

class ShmBuffer {
 public:
  // A buffer of width x height pixels (XRGB8888), or nullptr with *error set.
  static std::unique_ptr<ShmBuffer> create(wl_shm* shm, int width, int height, std::string* error);
  ~ShmBuffer();
  ShmBuffer(const ShmBuffer&) = delete;
  ShmBuffer& operator=(const ShmBuffer&) = delete;

  wl_buffer* buffer() const { return buffer_.get(); }
  Pixel* pixels() const { return pixels_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int stride() const { return width_; }  // in pixels

  // While busy the compositor may read it; it must not be written.
  bool busy() const { return busy_; }
  void attached() { busy_ = true; }

  // The part of the window (in logical pixels) this buffer does not show yet.
  Rect stale;

 private:
  ShmBuffer() = default;
  static void on_release(void* data, wl_buffer* buffer);

  BufferPtr buffer_;
  Pixel* pixels_ = nullptr;
  std::size_t size_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool busy_ = false;
};

}  // namespace platform::wayland
