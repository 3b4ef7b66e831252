// Text that another program hands over through the clipboard or a selection, read within limits
// and made what a control may take. Every back end's selection reading goes through here.
//
// A transfer (PasteTransfer) gathers the owner's bytes piece by piece. It ends when the owner has
// sent all, or is abandoned: at the byte limit (the rest is not wanted and not read) or at the
// time limit, which holds for the whole transfer however the owner spaces its pieces. What a
// paste then takes (pasted_text) is the text up to its first NUL, since a control's text ends
// there and what it shows must be what it gives; each malformed UTF-8 sequence becomes U+FFFD.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The most of another program's text that is read: more than any edit holds (30 000 bytes), so
// the cut never changes what a paste puts into one.
inline constexpr std::size_t kPasteByteLimit = std::size_t{64} * 1024;
// How long a whole transfer may take.
inline constexpr std::chrono::milliseconds kPasteTimeLimit{2000};

// `raw` as a control may take it: up to its first NUL, every malformed UTF-8 sequence replaced by
// U+FFFD (one for each byte that cannot start or continue a character).
std::string pasted_text(std::string_view raw);

class PasteTransfer {
 public:
  using Clock = std::chrono::steady_clock;

  explicit PasteTransfer(Clock::time_point start = Clock::now());

  // Takes the next piece. False when the transfer should end here: the byte limit is reached
  // (then what is kept is the text's start, cut on a character boundary).
  bool add(std::string_view piece);
  bool full() const { return full_; }
  Clock::time_point deadline() const { return deadline_; }
  // Milliseconds left until the deadline, 0 once it has passed.
  int time_left_ms(Clock::time_point now = Clock::now()) const;
  bool expired(Clock::time_point now = Clock::now()) const { return now >= deadline_; }
  // What the paste takes of the bytes gathered (pasted_text).
  std::string text() const;

 private:
  Clock::time_point deadline_;
  std::string raw_;
  bool full_ = false;
};

}  // namespace platform
