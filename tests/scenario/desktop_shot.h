// A screenshot of the part of the headless screen that holds the given top-level windows, each
// drawn at its place in the order given (an open menu over its owner, say).
#pragma once

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "gdi/canvas.h"
#include "gdi/png_writer.h"
#include "platform/win16.h"
#include "support/session.h"

namespace testing_support {

inline bool save_desktop_png(Session& session, std::initializer_list<HWND> windows,
                             const std::string& name) {
  RECT area{0x7FFF, 0x7FFF, -0x7FFF, -0x7FFF};
  for (HWND w : windows) {
    RECT r;
    GetWindowRect(w, &r);
    area = RECT{std::min(area.left, r.left), std::min(area.top, r.top),
                std::max(area.right, r.right), std::max(area.bottom, r.bottom)};
  }
  const int margin = 8;
  platform::Surface shot(area.right - area.left + 2 * margin, area.bottom - area.top + 2 * margin,
                         platform::make_pixel(0, 128, 128));
  const auto canvas = platform::gdi::Canvas::whole(shot);
  for (HWND w : windows) {
    RECT r;
    GetWindowRect(w, &r);
    const platform::Surface& pixels = session.pixels(w);
    platform::gdi::blit(canvas, r.left - area.left + margin, r.top - area.top + margin, pixels,
                        pixels.bounds(), false);
  }
  const auto dir = std::filesystem::current_path() / "screenshots";
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  return platform::gdi::write_png(shot, (dir / name).string());
}

}  // namespace testing_support
