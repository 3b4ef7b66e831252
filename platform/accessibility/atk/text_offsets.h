// Character offsets (what ATK counts in) and byte offsets (what the program's text uses).
#pragma once

#include <glib.h>

#include <string>

namespace platform::a11y {

inline glong character_count(const std::string& text) {
  return g_utf8_strlen(text.c_str(), static_cast<gssize>(text.size()));
}

// The byte offset of a character offset; -1 and offsets past the end give the end.
inline std::size_t byte_offset(const std::string& text, glong characters) {
  const glong count = character_count(text);
  if (characters < 0 || characters > count)
    characters = count;
  return static_cast<std::size_t>(g_utf8_offset_to_pointer(text.c_str(), characters) -
                                  text.c_str());
}

inline glong character_offset(const std::string& text, std::size_t bytes) {
  if (bytes > text.size())
    bytes = text.size();
  return g_utf8_pointer_to_offset(text.c_str(), text.c_str() + bytes);
}

}  // namespace platform::a11y
