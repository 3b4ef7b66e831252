// Timeouts for poll(): milliseconds, where -1 means none.
#pragma once

#include <algorithm>
#include <chrono>

namespace platform {

// Milliseconds from `now` until `deadline`, rounded up, at least 0.
inline int poll_ms_until(
    std::chrono::steady_clock::time_point deadline,
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now()) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
  return static_cast<int>(std::max<long long>(0, left));
}

// The earlier of two timeouts, where -1 is none.
constexpr int earlier_timeout(int a, int b) {
  return a < 0 ? b : b < 0 ? a : std::min(a, b);
}

}  // namespace platform
