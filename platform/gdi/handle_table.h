// A table of objects addressed by small handle numbers (1..65535).
//
// A freed number is not given out again until every other number has been used since, so a stale
// handle kept by a careless caller finds an empty slot (and is refused) instead of a newer object.
// Pointers returned by find() stay valid until the next add().
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::gdi {

template <class T>
class HandleTable {
 public:
  static constexpr std::uint32_t kMaxHandle = 0xFFFF;

  // The new object's handle, or 0 when every number is taken.
  std::uint16_t add(T value) {
    for (std::uint32_t tried = 0; tried < kMaxHandle; ++tried) {
      const std::uint32_t h = next_;
      next_ = next_ == kMaxHandle ? 1 : next_ + 1;
      if (h >= slots_.size()) {
        slots_.resize(h + 1);
      }
      if (!slots_[h]) {
        slots_[h].emplace(std::move(value));
        ++live_;
        return static_cast<std::uint16_t>(h);
      }
    }
    return 0;
  }

  T* find(std::uint16_t h) { return h < slots_.size() && slots_[h] ? &*slots_[h] : nullptr; }
  const T* find(std::uint16_t h) const {
    return h < slots_.size() && slots_[h] ? &*slots_[h] : nullptr;
  }

  bool remove(std::uint16_t h) {
    if (find(h) == nullptr) {
      return false;
    }
    slots_[h].reset();
    --live_;
    return true;
  }

  std::size_t size() const { return live_; }

  template <class F>
  void for_each(F&& f) const {
    for (const auto& slot : slots_) {
      if (slot) {
        f(*slot);
      }
    }
  }

 private:
  std::vector<std::optional<T>> slots_{1};  // slot 0 is never used: handle 0 is NULL
  std::uint32_t next_ = 1;
  std::size_t live_ = 0;
};

}  // namespace platform::gdi
