// The one object of a kind that the classic API's free functions act on, as the classic desktop
// implies one. Each layer's state (KernelState, GdiState, UserState) derives from
// Current<itself>: it is the current one from when it is made until it is destroyed, when the one
// made before it is current again, so a test that makes a fresh one starts from nothing.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace platform {

template <class T>
class Current {
 public:
  Current(const Current&) = delete;
  Current& operator=(const Current&) = delete;

  // The current one; aborts with T::kNoneCurrent when there is none.
  static T& current() {
    if (installed_ == nullptr) {
      std::fputs(T::kNoneCurrent, stderr);
      std::abort();
    }
    return static_cast<T&>(*installed_);
  }
  static bool has_current() { return installed_ != nullptr; }

 protected:
  Current() : previous_(installed_) { installed_ = this; }
  ~Current() { installed_ = previous_; }

 private:
  static inline Current* installed_ = nullptr;
  Current* previous_;
};

}  // namespace platform
