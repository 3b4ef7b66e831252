// Drawing and measuring a line in the dialog face. Text the face holds takes the short way (its
// advances, no allocation); anything else is laid out in full.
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
    const BitmapGlyph* glyph = face.find(platform::utf8::decode(utf8, pos));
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
