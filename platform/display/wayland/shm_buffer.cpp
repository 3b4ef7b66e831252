/*
 * Allocates an anonymous shared file, maps it for drawing and wraps it as a wl_buffer. The release
 * event clears the busy flag that attached() sets, which makes the buffer free to fill again.
 */
#include "display/wayland/shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/unique_fd.h"

namespace platform::wayland {

void ShmBuffer::on_release(void* data, wl_buffer*) {
  static_cast<ShmBuffer*>(data)->busy_ = false;
}

std::unique_ptr<ShmBuffer> ShmBuffer::create(wl_shm* shm, int width, int height,
                                             std::string* error) {
  std::unique_ptr<ShmBuffer> made(new ShmBuffer());
  made->width_ = std::max(1, width);
  made->height_ = std::max(1, height);
  // With 4-byte pixels, 100 x 50 gives a stride of 400 bytes and a size of 20000.
  const std::size_t stride = static_cast<std::size_t>(made->width_) * sizeof(Pixel);
  made->size_ = stride * made->height_;
  auto failed = [error](const char* what) {
    *error = std::string(what) + " failed: " + std::strerror(errno);
    return nullptr;
  };
  UniqueFd memory(::memfd_create("riveroduzu-window", MFD_CLOEXEC));
  if (!memory) {
    return failed("memfd_create");
  }
  if (::ftruncate(memory.get(), static_cast<off_t>(made->size_)) != 0) {
    return failed("ftruncate");
  }
  void* mapped = ::mmap(nullptr, made->size_, PROT_READ | PROT_WRITE, MAP_SHARED, memory.get(), 0);
  if (mapped == MAP_FAILED) {
    return failed("mmap");
  }
  made->pixels_ = static_cast<Pixel*>(mapped);
  // The pool and the descriptor both close on return; the mapping and the compositor's own
  // reference keep the memory.
  ShmPoolPtr pool(wl_shm_create_pool(shm, memory.get(), static_cast<std::int32_t>(made->size_)));
  made->buffer_.reset(wl_shm_pool_create_buffer(pool.get(), 0, made->width_, made->height_,
                                                static_cast<std::int32_t>(stride),
                                                WL_SHM_FORMAT_XRGB8888));
  static const wl_buffer_listener listener = {.release = &ShmBuffer::on_release};
  wl_buffer_add_listener(made->buffer_.get(), &listener, made.get());
  // Larger than a window, so that the first fill copies everything.
  made->stale = Rect{0, 0, 1 << 20, 1 << 20};
  return made;
}

ShmBuffer::~ShmBuffer() {
  // The proxy goes first, so no release event can reach this object afterwards.
  buffer_.reset();
  if (pixels_ != nullptr) {
    ::munmap(pixels_, size_);
  }
}

}  // namespace platform::wayland
