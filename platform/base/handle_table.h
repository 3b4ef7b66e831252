// A table of objects addressed by small handle numbers in a range of its own, so a handle of one
// table passed to another (a DC where a brush belongs, a menu where a window belongs) is
// recognised as foreign. Windows, menus and the GDI's objects each keep one, in the ranges below,
// which split the 16-bit handle space between them.
//
// A freed number is not given out again until every other number of the range has been used
// since, so a stale handle kept by a careless caller finds an empty slot (and is refused) instead
// of a newer object. Each object keeps its address while it lives.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// The handle ranges of the tables; 0 is NULL and 0xFFFF stays free (HWND_BROADCAST).
struct HandleRange {
  std::uint16_t first;
  std::uint16_t last;
};
namespace handle_ranges {
inline constexpr HandleRange kWindows{0x0001, 0x3FFF};
inline constexpr HandleRange kMenus{0x4000, 0x4FFF};
inline constexpr HandleRange kGdiObjects{0x5000, 0x9FFF};
inline constexpr HandleRange kDeviceContexts{0xA000, 0xDFFF};
inline constexpr HandleRange kIcons{0xE000, 0xFFFE};
}  // namespace handle_ranges

template <class T>
class HandleTable {
 public:
  // Handles first..last; first is at least 1, as handle 0 is NULL.
  HandleTable(std::uint16_t first, std::uint16_t last) : first_(first), last_(last), next_(first) {}
  explicit HandleTable(HandleRange range) : HandleTable(range.first, range.last) {}

  // The new object's handle, or 0 when every number is taken.
  std::uint16_t add(T value) { return add(std::make_unique<T>(std::move(value))); }
  std::uint16_t add(std::unique_ptr<T> object) {
    const std::uint32_t count = static_cast<std::uint32_t>(last_) - first_ + 1;
    for (std::uint32_t tried = 0; tried < count; ++tried) {
      const std::uint32_t h = next_;
      next_ = next_ == last_ ? first_ : next_ + 1;
      const std::size_t i = h - first_;
      if (i >= slots_.size()) {
        slots_.resize(i + 1);
      }
      if (!slots_[i]) {
        slots_[i] = std::move(object);
        ++live_;
        return static_cast<std::uint16_t>(h);
      }
    }
    return 0;
  }

  T* find(std::uint16_t h) { return find_in(*this, h); }
  const T* find(std::uint16_t h) const { return find_in(*this, h); }

  bool remove(std::uint16_t h) {
    if (find(h) == nullptr) {
      return false;
    }
    slots_[h - first_].reset();
    --live_;
    return true;
  }

  std::size_t size() const { return live_; }

  // Calls f(object) for every live object, in the order of their handle numbers.
  template <class F>
  void for_each(F&& f) const {
    for (const auto& slot : slots_) {
      if (slot) {
        f(static_cast<const T&>(*slot));
      }
    }
  }
  template <class F>
  void for_each(F&& f) {
    for (const auto& slot : slots_) {
      if (slot) {
        f(*slot);
      }
    }
  }

 private:
  template <class Self>
  static auto find_in(Self& self, std::uint16_t h) -> decltype(self.slots_[0].get()) {
    if (h < self.first_ || h > self.last_) {
      return nullptr;
    }
    const std::size_t i = h - self.first_;
    return i < self.slots_.size() ? self.slots_[i].get() : nullptr;
  }

  std::uint16_t first_;
  std::uint16_t last_;
  std::uint32_t next_;
  std::vector<std::unique_ptr<T>> slots_;  // slot i holds handle first_ + i
  std::size_t live_ = 0;
};

}  // namespace platform
