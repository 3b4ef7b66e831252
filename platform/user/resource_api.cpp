// LoadBitmap, LoadIcon and DestroyIcon: pictures from the resources of a module.
#include "gdi/gdi_state.h"
#include "gdi/resource_images.h"
#include "kernel/kernel_state.h"
#include "platform/user.h"

using platform::KernelState;
using platform::gdi::GdiState;

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
  const win16::BinaryResource* resource = KernelState::current().modules().bitmap(instance, name);
  if (resource == nullptr) {
    return HBITMAP();
  }
  return platform::gdi::bitmap_from_bmp(GdiState::current(), resource->bytes);
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  const win16::BinaryResource* resource = KernelState::current().modules().icon(instance, name);
  if (resource == nullptr) {
    return HICON();
  }
  // One icon per resource, as the classic LoadIcon gives: loading it again returns the same one.
  return platform::gdi::shared_icon_from_ico(GdiState::current(), resource, resource->bytes);
}

BOOL DestroyIcon(HICON icon) {
  return GdiState::current().destroy_icon(icon);
}
