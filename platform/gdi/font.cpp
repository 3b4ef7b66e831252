// Drawing and measuring a line in the dialog face. Text the face holds takes the short way (its
// advances, no allocation); anything else is laid out in full.
#include <algorithm>
#include <optional>

#include "base/utf8.h"
#include "gdi/text.h"

namespace platform::gdi {

namespace {

// Calls `each(glyph, x)` for each character while every one is in the face; false as soon as one
// is not.
template <class Each>
bool for_each_in_face(const BitmapFace& face, std::string_view utf8, Each each) {
  int x = 0;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[pos]);
    const char32_t code = byte < 0x80 ? (++pos, byte) : platform::utf8::decode(utf8, pos);
    const BitmapGlyph* glyph = face.find(code);
    if (glyph == nullptr) {
      return false;
    }
    each(*glyph, x);
    x += glyph->advance;
  }
  return true;
}

bool in_face(const BitmapFace& face, std::string_view utf8) {
  return for_each_in_face(face, utf8, [](const BitmapGlyph&, int) {});
}

}  // namespace

int Font::text_width(std::string_view utf8) const {
  int width = 0;
  if (for_each_in_face(face_, utf8, [&](const BitmapGlyph& g, int) { width += g.advance; })) {
    return width;
  }
  return lay_out(utf8).width();
}

std::optional<int> Font::ascii_width(std::string_view utf8) const {
  if (!face_.ascii_within_line()) {
    return std::nullopt;
  }
  int width = 0;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    const BitmapGlyph* glyph = byte < 0x80 ? face_.find(byte) : nullptr;
    if (glyph == nullptr) {
      return std::nullopt;
    }
    width += glyph->advance;
  }
  return width;
}

LineExtent Font::extent(std::string_view utf8) const {
  if (const std::optional<int> width = ascii_width(utf8)) {
    return {*width, face_.ascent(), face_.descent()};
  }
  LineExtent extent{0, face_.ascent(), face_.descent()};
  const bool in_face = for_each_in_face(face_, utf8, [&](const BitmapGlyph& g, int) {
    const auto [top, bottom] = BitmapFace::ink_reach(g);
    extent.width += g.advance;
    extent.ascent = std::max(extent.ascent, top + 1);  // a blank line above, as LineLayout keeps
    extent.descent = std::max(extent.descent, bottom);
  });
  if (in_face) {
    return extent;
  }
  const LineLayout line = lay_out(utf8);
  const auto [above, below] = line.reach();
  return {line.width(), above, below};
}

void Font::draw(const Canvas& c, int x, int y, std::string_view utf8, Pixel color) const {
  const int baseline = y + face_.ascent();
  if (in_face(face_, utf8)) {
    for_each_in_face(face_, utf8, [&](const BitmapGlyph& g, int gx) {
      face_.draw(c, x + gx, baseline, g, color);
    });
    return;
  }
  lay_out(utf8).draw(c, x, baseline, color);
}

}  // namespace platform::gdi
