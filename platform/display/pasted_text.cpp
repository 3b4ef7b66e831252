/*
 * Gathers bytes from another program up to a limit and turns them into valid UTF-8 text.
 * PasteTransfer::add only collects raw bytes, and text() decodes the whole of them on each call. A
 * character split between two pieces is therefore joined again before it is checked.
 */
#include "display/pasted_text.h"

#include <algorithm>

#include "base/utf8.h"
#include "display/poll_timeout.h"

namespace platform {
namespace {

// The bytes of a character that `lead` starts, 0 when it starts none.
std::size_t sequence_length(unsigned char lead) {
  if (lead < 0x80)
    return 1;
  if ((lead & 0xE0) == 0xC0)
    return 2;
  if ((lead & 0xF0) == 0xE0)
    return 3;
  if ((lead & 0xF8) == 0xF0)
    return 4;
  return 0;
}

// The length of `text` without a character that the end cuts short.
std::size_t without_cut_character(std::string_view text) {
  // Three bytes back are enough, as a character has at most four. A text ending in E2 82 finds the
  // lead E2 at back = 2, which needs 3 bytes, so both are dropped.
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if (utf8::is_continuation(static_cast<char>(byte)))
      continue;
    const std::size_t length = sequence_length(byte);
    return length > back ? text.size() - back : text.size();
  }
  return text.size();
}

}  // namespace

std::string pasted_text(std::string_view raw) {
  raw = raw.substr(0, raw.find('\0'));
  if (utf8::is_valid(raw))
    return std::string(raw);
  std::string text;
  text.reserve(raw.size());
  for (std::size_t at = 0; at < raw.size();) {
    const std::size_t start = at;
    const char32_t c = utf8::decode(raw, at);
    // A genuine U+FFFD in the input takes three bytes and is copied; one byte consumed means a
    // malformed one.
    if (c == utf8::kReplacementCharacter && at - start == 1)
      text += utf8::encode(utf8::kReplacementCharacter);
    else
      text.append(raw, start, at - start);
  }
  return text;
}

PasteTransfer::PasteTransfer(Clock::time_point start) : deadline_(start + kPasteTimeLimit) {}

bool PasteTransfer::add(std::string_view piece) {
  if (full_)
    return false;
  const std::size_t room = kPasteByteLimit - raw_.size();
  if (piece.size() < room) {
    raw_.append(piece);
    return true;
  }
  raw_.append(piece.substr(0, room));
  raw_.resize(without_cut_character(raw_));
  // The cut can leave raw_ shorter than the limit, so this flag, not the size, has to refuse later
  // pieces.
  full_ = true;
  return false;
}

int PasteTransfer::time_left_ms(Clock::time_point now) const {
  return poll_ms_until(deadline_, now);
}

std::string PasteTransfer::text() const {
  return pasted_text(raw_);
}

}  // namespace platform
