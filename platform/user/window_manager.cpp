/*
 * Resolves handles and class names to the objects kept for them, and holds the posted messages and
 * the focus, active and capture handles. The free functions reach it through the current
 * UserState, so one must be current. A window enters by allocate() and leaves by release(), which
 * clears no other reference: forget_window() and forget_window_messages() do that beforehand.
 */
#include "user/window_manager.h"

#include <strings.h>

#include <algorithm>

#include "user/message_port_link.h"
#include "user/user_state.h"

namespace platform {

WindowManager::WindowManager() : port_(std::make_unique<MessagePortLink>()) {}
WindowManager::~WindowManager() = default;

WindowManager& windows() {
  return UserState::current().windows();
}
Window* window(HWND hwnd) {
  return windows().find(hwnd);
}

Window* WindowManager::find(HWND hwnd) {
  return windows_.find(hwnd.value);
}

HWND WindowManager::allocate(std::unique_ptr<Window> window) {
  // Kept because the move below empties the unique_ptr, while the handle is known only afterwards.
  Window* added = window.get();
  const std::uint16_t value = windows_.add(std::move(window));
  if (value == 0)
    return HWND();
  added->handle = HWND(value);
  return added->handle;
}

void WindowManager::release(HWND hwnd) {
  windows_.remove(hwnd.value);
}

WindowClass* WindowManager::find_class(std::string_view name) {
  for (auto& c : classes_) {
    // Lengths are compared first, as strncasecmp alone would let "Edit" match the start of
    // "EditBox".
    if (c->name.size() == name.size() &&
        strncasecmp(c->name.c_str(), name.data(), name.size()) == 0)
      return c.get();
  }
  return nullptr;
}

WindowClass* WindowManager::add_class(WindowClass window_class) {
  if (find_class(window_class.name) != nullptr)
    return nullptr;
  // Each class has its own allocation, so the pointers windows hold stay good when the vector
  // grows.
  classes_.push_back(std::make_unique<WindowClass>(std::move(window_class)));
  return classes_.back().get();
}

bool WindowManager::remove_class(std::string_view name) {
  for (auto it = classes_.begin(); it != classes_.end(); ++it) {
    if ((*it)->name.size() == name.size() &&
        strncasecmp((*it)->name.c_str(), name.data(), name.size()) == 0) {
      // Windows point at their class, so erasing one in use would leave them dangling.
      bool in_use = false;
      windows_.for_each([&](const Window& w) { in_use = in_use || w.window_class == it->get(); });
      if (in_use)
        return false;
      classes_.erase(it);
      return true;
    }
  }
  return false;
}

// Returns a copy, so callers may destroy windows while walking it.
std::vector<HWND> WindowManager::top_levels() const {
  std::vector<HWND> result;
  windows_.for_each([&](const Window& w) {
    if (!w.is_child())
      result.push_back(w.handle);
  });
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

// A null filter takes the oldest message; otherwise the oldest for that window goes and the others
// keep their order.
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

void WindowManager::forget_window(HWND hwnd) {
  for (HWND* held : {&focus_, &active_, &capture_}) {
    if (*held == hwnd)
      *held = HWND();
  }
  if (drag_ && drag_->window == hwnd)
    drag_.reset();
}

bool WindowManager::is_key_down(unsigned vk) const {
  // A key with no entry counts as up.
  auto it = keys_down_.find(vk);
  return it != keys_down_.end() && it->second;
}

bool WindowManager::is_three_d(HINSTANCE program) const {
  return std::find(three_d_programs_.begin(), three_d_programs_.end(), program) !=
         three_d_programs_.end();
}

void WindowManager::set_three_d(HINSTANCE program, bool three_d) {
  // Erasing first keeps a program from being listed twice.
  std::erase(three_d_programs_, program);
  if (three_d)
    three_d_programs_.push_back(program);
}

void WindowManager::forget_window_messages(HWND hwnd) {
  std::erase_if(queue_, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
}

}  // namespace platform
