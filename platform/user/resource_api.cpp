// LoadBitmap, LoadIcon and DestroyIcon: pictures from the resources of a module.
#include "gdi/resource_images.h"
#include "kernel/module_table.h"
#include "platform/user.h"
#include "user/system.h"

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
  platform::System& system = platform::System::current();
  const win16::BinaryResource* resource = system.modules().bitmap(instance, name);
  if (resource == nullptr) {
    return HBITMAP();
  }
  return platform::gdi::bitmap_from_bmp(system.gdi(), resource->bytes);
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  platform::System& system = platform::System::current();
  const win16::BinaryResource* resource = system.modules().icon(instance, name);
  if (resource == nullptr) {
    return HICON();
  }
  // One icon per resource, as the classic LoadIcon gives: loading it again returns the same one.
  return platform::gdi::shared_icon_from_ico(system.gdi(), resource, resource->bytes);
}

BOOL DestroyIcon(HICON icon) {
  return platform::System::current().gdi().destroy_icon(icon);
}
