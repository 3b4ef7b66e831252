// GDI objects and device contexts of one System.
#pragma once

namespace platform::gdi {

class GdiState {
 public:
};

}  // namespace platform::gdi
