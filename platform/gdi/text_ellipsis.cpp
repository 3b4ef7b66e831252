// Cutting a text at its start to fit a width, with an ellipsis for what is left out: a long path
// keeps the part that tells it from its neighbours.
#include <vector>

#include "base/utf8.h"
#include "gdi/text.h"

namespace platform::gdi {

namespace {

std::string ellipsis_in(const Font& font) {
  return font.face().find(U'\u2026') != nullptr ? "\u2026" : "...";
}

std::vector<std::size_t> character_starts(std::string_view utf8) {
  std::vector<std::size_t> starts;
  for (std::size_t pos = 0; pos < utf8.size();) {
    starts.push_back(pos);
    platform::utf8::decode(utf8, pos);
  }
  starts.push_back(utf8.size());
  return starts;
}

}  // namespace

std::string with_leading_ellipsis(const Font& font, std::string_view utf8, int width) {
  if (font.text_width(utf8) <= width) {
    return std::string(utf8);
  }
  const std::string mark = ellipsis_in(font);
  const auto fits = [&](std::size_t from) {
    return font.text_width(mark + std::string(utf8.substr(from))) <= width;
  };
  // The first character from which the rest fits after the mark; a shorter rest is never wider.
  const std::vector<std::size_t> starts = character_starts(utf8);
  std::size_t low = 0;
  std::size_t high = starts.size() - 1;
  while (low < high) {
    const std::size_t middle = (low + high) / 2;
    if (fits(starts[middle])) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return mark + std::string(utf8.substr(starts[low]));
}

}  // namespace platform::gdi
