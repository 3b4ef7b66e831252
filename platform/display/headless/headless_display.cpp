/*
 * Window calls look their id up in one map and ignore an id that is not there; only create_window
 * adds one. show_window and present together fill first_shown, so it is right whichever comes
 * first. wait() asks its sources in a fixed order: queued input, the wake flag, the watched
 * descriptors, then the idle hook or, without one, a blocking poll. The wake flag alone is guarded
 * by a mutex; the other members are used without a lock.
 */
#include "display/headless/headless_display.h"

#include "display/scale.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "gdi/png_writer.h"

namespace platform {

std::optional<Rect> HeadlessDisplay::caret(DisplayWindowId id) const {
  auto it = carets_.find(id);
  return it == carets_.end() ? std::nullopt : std::optional<Rect>(it->second);
}

HeadlessDisplay::HeadlessDisplay(ScreenMetrics metrics, int scale)
    : metrics_(metrics), scale_(scale) {}

void HeadlessDisplay::queue(const InputEvent& event) {
  input_.push_back(event);
}

const HeadlessWindow* HeadlessDisplay::find(DisplayWindowId id) const {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : &it->second;
}

void HeadlessDisplay::create_window(DisplayWindowId id, const WindowPlacement& placement) {
  // Creating an id again replaces the whole entry: pixels, title and present count start afresh.
  windows_[id] = HeadlessWindow{placement};
}

void HeadlessDisplay::destroy_window(DisplayWindowId id) {
  windows_.erase(id);
  if (active_ == id)
    active_ = 0;
}

void HeadlessDisplay::move_window(DisplayWindowId id, const Rect& rect) {
  if (auto it = windows_.find(id); it != windows_.end())
    it->second.placement.rect = rect;
}

void HeadlessDisplay::show_window(DisplayWindowId id, bool visible) {
  auto it = windows_.find(id);
  if (it == windows_.end())
    return;
  HeadlessWindow& window = it->second;
  window.visible = visible;
  // A width of 0 means not yet recorded. If nothing was presented before, this copies an empty
  // surface, the width stays 0, and the next present fills it in.
  if (visible && window.first_shown.width() == 0)
    window.first_shown = window.pixels;
}

void HeadlessDisplay::set_title(DisplayWindowId id, const std::string& utf8_title) {
  if (auto it = windows_.find(id); it != windows_.end())
    it->second.title = utf8_title;
}

void HeadlessDisplay::set_icon(DisplayWindowId id, const Surface& icon) {
  if (auto it = windows_.find(id); it != windows_.end())
    it->second.icon = icon;
}

void HeadlessDisplay::set_modal_for(DisplayWindowId id, DisplayWindowId owner) {
  if (auto it = windows_.find(id); it != windows_.end())
    it->second.modal_for = owner;
}

void HeadlessDisplay::activate(DisplayWindowId id) {
  auto it = windows_.find(id);
  // A popup never becomes the active window; the one active before it stays so.
  if (it != windows_.end() && !it->second.placement.popup)
    active_ = id;
}

void HeadlessDisplay::present(DisplayWindowId id, const Surface& pixels, const Rect& dirty) {
  auto it = windows_.find(id);
  if (it == windows_.end())
    return;
  HeadlessWindow& shown = it->second;
  if (shown.pixels.width() != pixels.width() || shown.pixels.height() != pixels.height()) {
    shown.pixels = pixels;
    shown.last_present = pixels.bounds();
  } else {
    // Clipping keeps the row copies inside both surfaces: on a 10 by 10 window, a dirty part from
    // (8, 8) to (20, 20) becomes (8, 8) to (10, 10). The sizes are equal here, so one row offset
    // serves source and target.
    shown.last_present = dirty.intersect(pixels.bounds());
    const Rect& part = shown.last_present;
    for (int y = part.top; y < part.bottom; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * pixels.width() + part.left;
      std::copy_n(pixels.data() + row, part.width(), shown.pixels.data() + row);
    }
  }
  if (scale_ > 1) {
    if (shown.real_pixels.width() != pixels.width() * scale_ ||
        shown.real_pixels.height() != pixels.height() * scale_) {
      shown.real_pixels.resize(pixels.width() * scale_, pixels.height() * scale_);
    }
    // After a size change last_present is the whole window, so the resized real pixels are filled
    // completely.
    scale_into(pixels, shown.last_present, scale_, shown.real_pixels.data(),
               shown.real_pixels.width());
  }
  ++shown.presents;
  if (shown.visible && shown.first_shown.width() == 0)
    shown.first_shown = shown.pixels;
  // For looking at a headless run: every frame of every window saved as a PNG.
  if (const char* dir = std::getenv("HEADLESS_FRAMES_DIR"); dir != nullptr && *dir != '\0') {
    // The count was raised above, so the first frame of window 3 is /window3-frame0001.png.
    char name[64];
    std::snprintf(name, sizeof name, "/window%u-frame%04d.png", static_cast<unsigned>(id),
                  it->second.presents);
    gdi::write_png(shown.pixels, std::string(dir) + name);
  }
}

bool HeadlessDisplay::fd_ready(int timeout_ms) const {
  std::vector<pollfd> polls;
  for (int fd : fds_)
    polls.push_back(pollfd{fd, POLLIN, 0});
  int n;
  do {
    // With no descriptors this is a plain sleep of timeout_ms. A signal restarts the wait with the
    // full timeout; any other failure counts as not ready.
    n = ::poll(polls.empty() ? nullptr : polls.data(), polls.size(), timeout_ms);
  } while (n < 0 && errno == EINTR);
  return n > 0;
}

std::optional<InputEvent> HeadlessDisplay::wait(int timeout_ms) {
  for (;;) {
    if (!input_.empty()) {
      InputEvent e = input_.front();
      input_.pop_front();
      return e;
    }
    {
      // The lock ends with this block, before the hook runs, so a hook may call wake() without
      // deadlock. Several wakes before one wait() give a single event.
      std::lock_guard lock(wake_mutex_);
      if (woken_) {
        woken_ = false;
        return InputEvent{InputEvent::Kind::wake};
      }
    }
    if (fd_ready(0))
      return InputEvent{InputEvent::Kind::wake};
    if (timeout_ms == 0)
      return std::nullopt;
    if (idle_hook_) {
      // The test may have posted messages or queued input meanwhile: let the loop look again.
      idle_hook_();
      if (!input_.empty())
        continue;
      return InputEvent{InputEvent::Kind::wake};
    }
    // A negative timeout makes poll block without limit; a positive one that runs out ends in
    // nullopt below.
    if (fd_ready(timeout_ms))
      return InputEvent{InputEvent::Kind::wake};
    if (timeout_ms > 0)
      return std::nullopt;
  }
}

void HeadlessDisplay::watch_fd(int fd) {
  if (fd >= 0)
    fds_.push_back(fd);
}

void HeadlessDisplay::wake() {
  std::lock_guard lock(wake_mutex_);
  woken_ = true;
}

LaunchHandoff HeadlessDisplay::begin_launch(const LaunchRequest& request) {
  HeadlessLaunch& launch = launches_.emplace_back(HeadlessLaunch{request});
  if (!announce_launches_) {
    return {};
  }
  // The launch is already in the list, so numbering starts at headless-1. Launches not announced
  // count too: after two of those, the next is headless-3. The reference is good only until the
  // list grows again.
  launch.id = "headless-" + std::to_string(launches_.size());
  return {launch.id, {"DESKTOP_STARTUP_ID=" + launch.id}};
}

void HeadlessDisplay::end_launch(const std::string& id) {
  for (HeadlessLaunch& launch : launches_) {
    if (launch.id == id) {
      launch.ended = true;
    }
  }
}

}  // namespace platform
