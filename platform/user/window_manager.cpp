#include "user/window_manager.h"

#include <strings.h>

#include <algorithm>

#include "user/message_port_link.h"
#include "user/system.h"

namespace platform {

WindowManager::WindowManager() = default;
WindowManager::~WindowManager() = default;

WindowManager& windows() {
  return System::current().windows();
}
Window* window(HWND hwnd) {
  return windows().find(hwnd);
}

Window* WindowManager::find(HWND hwnd) {
  if (!hwnd)
    return nullptr;
  auto it = windows_.find(hwnd.value);
  return it == windows_.end() ? nullptr : it->second.get();
}

HWND WindowManager::allocate(std::unique_ptr<Window> window) {
  // Handles are reused only after the whole range went round, so a stale handle stays refused.
  for (int tries = 0; tries < 0xFFFE; ++tries) {
    WORD value = next_handle_;
    next_handle_ = next_handle_ >= 0xFFFE ? 1 : static_cast<WORD>(next_handle_ + 1);
    if (windows_.count(value) != 0)
      continue;
    window->handle = HWND(value);
    windows_.emplace(value, std::move(window));
    return HWND(value);
  }
  return HWND();
}

void WindowManager::release(HWND hwnd) {
  windows_.erase(hwnd.value);
}

WindowClass* WindowManager::find_class(std::string_view name) {
  for (auto& c : classes_) {
    if (c->name.size() == name.size() &&
        strncasecmp(c->name.c_str(), name.data(), name.size()) == 0)
      return c.get();
  }
  return nullptr;
}

WindowClass* WindowManager::add_class(WindowClass window_class) {
  if (find_class(window_class.name) != nullptr)
    return nullptr;
  classes_.push_back(std::make_unique<WindowClass>(std::move(window_class)));
  return classes_.back().get();
}

bool WindowManager::remove_class(std::string_view name) {
  for (auto it = classes_.begin(); it != classes_.end(); ++it) {
    if ((*it)->name.size() == name.size() &&
        strncasecmp((*it)->name.c_str(), name.data(), name.size()) == 0) {
      for (auto& [value, w] : windows_) {
        if (w->window_class == it->get())
          return false;
      }
      classes_.erase(it);
      return true;
    }
  }
  return false;
}

std::vector<HWND> WindowManager::top_levels() const {
  std::vector<HWND> result;
  for (const auto& [value, w] : windows_) {
    if (!w->is_child())
      result.push_back(w->handle);
  }
  return result;
}

void WindowManager::post(const MSG& msg) {
  queue_.push_back(msg);
}

namespace {

template <typename Queue>
auto first_for(Queue& queue, HWND filter) {
  return std::find_if(queue.begin(), queue.end(),
                      [filter](const MSG& m) { return !filter || m.hwnd == filter; });
}

}  // namespace

std::optional<MSG> WindowManager::take_posted(HWND filter) {
  auto it = first_for(queue_, filter);
  if (it == queue_.end())
    return std::nullopt;
  MSG msg = *it;
  queue_.erase(it);
  return msg;
}

std::optional<MSG> WindowManager::peek_posted(HWND filter) const {
  auto it = first_for(queue_, filter);
  if (it == queue_.end())
    return std::nullopt;
  return *it;
}

void WindowManager::forget_window_messages(HWND hwnd) {
  std::erase_if(queue_, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
}

}  // namespace platform
