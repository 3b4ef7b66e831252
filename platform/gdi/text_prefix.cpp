/*
 * Turns '&' markup in a label into plain text plus at most one underline position, then measures
 * or draws the result. Measuring and drawing both go through strip_prefix, so a measured width
 * matches what is drawn. No state is kept between calls: each one strips its text afresh.
 */
#include "gdi/text.h"

#include "base/utf8.h"

namespace platform::gdi {

PrefixedText strip_prefix(std::string_view text) {
  PrefixedText out;
  out.visible.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An '&' that is the last byte has nothing to mark, so it stays visible.
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != '&' && out.underline_at == std::string::npos) {
        out.underline_at = out.visible.size();
      }
    }
    out.visible.push_back(text[i]);
  }
  return out;
}

int prefixed_width(const Font& font, std::string_view text) {
  return font.text_width(strip_prefix(text).visible);
}

int draw_prefixed(const Font& font, const Canvas& c, int x, int y, std::string_view text,
                  Pixel color) {
  const PrefixedText p = strip_prefix(text);
  font.draw(c, x, y, p.visible, color);
  if (p.underline_at != std::string::npos) {
    const std::string_view v = p.visible;
    std::size_t end = p.underline_at;
    end = utf8::next_boundary(v, end);
    const int x0 = x + font.text_width(v.substr(0, p.underline_at));
    const int x1 = x + font.text_width(v.substr(0, end));
    hline(c, x0, x1, y + font.ascent() + 1, color);
  }
  return font.text_width(p.visible);
}

}  // namespace platform::gdi
