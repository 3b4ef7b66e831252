#include "gdi/outline_font.h"

#include <hb-ft.h>

#include <algorithm>

namespace platform::gdi {

namespace {

// Grey, lightly hinted: scripts with fine detail (CJK, Arabic) stay legible at dialog sizes,
// where black-and-white rendering would break their strokes.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT;

}  // namespace

std::unique_ptr<OutlineFont> OutlineFont::open(FT_Library library, const std::string& file,
                                               int face_index, int pixel_size) {
  FT_Face face = nullptr;
  if (FT_New_Face(library, file.c_str(), face_index, &face) != 0) {
    return nullptr;
  }
  if (!FT_IS_SCALABLE(face) || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_size)) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  std::unique_ptr<OutlineFont> font(new OutlineFont(face, file, face_index));
  if (font->shaper_ == nullptr) {
    return nullptr;
  }
  return font;
}

OutlineFont::OutlineFont(FT_Face face, std::string file, int face_index)
    : face_(face), file_(std::move(file)), face_index_(face_index) {
  // The HarfBuzz font reads the same FT_Face; it does not own it.
  shaper_ = hb_ft_font_create(face_, nullptr);
  if (shaper_ != nullptr) {
    hb_ft_font_set_load_flags(shaper_, kLoadFlags);
  }
}

OutlineFont::~OutlineFont() {
  if (shaper_ != nullptr) {
    hb_font_destroy(shaper_);
  }
  FT_Done_Face(face_);
}

OutlineFont::Glyph OutlineFont::render(unsigned index) const {
  Glyph g;
  if (FT_Load_Glyph(face_, index, kLoadFlags) != 0 ||
      FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0) {
    return g;
  }
  const FT_GlyphSlot slot = face_->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) {
    return g;
  }
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.height = static_cast<int>(bm.rows);
  g.coverage.resize(static_cast<std::size_t>(g.width) * g.height);
  for (int y = 0; y < g.height; ++y) {
    const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
    std::copy(src, src + g.width, g.coverage.data() + static_cast<std::size_t>(y) * g.width);
  }
  return g;
}

const OutlineFont::Glyph& OutlineFont::glyph(unsigned index) const {
  auto it = glyphs_.find(index);
  if (it == glyphs_.end()) {
    it = glyphs_.emplace(index, render(index)).first;
  }
  return it->second;
}

void OutlineFont::draw(const Canvas& c, int x, int baseline, unsigned index, Pixel color) const {
  const Glyph& g = glyph(index);
  if (!g.coverage.empty()) {
    blend_coverage(c, x + g.left, baseline - g.top, g.width, g.height, g.coverage.data(), g.width,
                   color);
  }
}

}  // namespace platform::gdi
