/*
 * Loads glyphs through the function table in freetype_ and turns them into coverage bitmaps that
 * the canvas blends in a colour. Drawing and measuring of ink go through glyph(), which renders an
 * index on its first use and keeps the result as long as the font lives. Drawing at a real pixel
 * size goes through a second OutlineFont of the same file and face, kept in sizes_, so an index
 * means the same glyph in both. The FreeType table and the FT_Library are borrowed and must
 * outlive the font.
 */
#include "gdi/outline_font.h"

#include <algorithm>

namespace platform::gdi {

namespace {

// Grey, lightly hinted: scripts with fine detail (CJK, Arabic) stay legible at dialog sizes,
// where black-and-white rendering would break their strokes.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT;

}  // namespace

std::unique_ptr<OutlineFont> OutlineFont::open(const FreeTypeLibrary& freetype, FT_Library library,
                                               const HarfBuzzLibrary* harfbuzz,
                                               const std::string& file, int face_index,
                                               int pixel_size) {
  FT_Face face = nullptr;
  if (freetype.new_face(library, file.c_str(), face_index, &face) != 0) {
    return nullptr;
  }
  // Until the constructor below takes the face over, each failing path has to close it itself.
  if (!FT_IS_SCALABLE(face) ||
      freetype.set_pixel_sizes(face, 0, static_cast<FT_UInt>(pixel_size)) != 0) {
    freetype.done_face(face);
    return nullptr;
  }
  std::unique_ptr<OutlineFont> font(
      new OutlineFont(freetype, library, face, harfbuzz, file, face_index, pixel_size));
  // The font already owns the face here, so returning null destroys the font and closes the face
  // with it; a done_face call would close it twice.
  if (harfbuzz != nullptr && font->shaper_ == nullptr) {
    return nullptr;
  }
  return font;
}

OutlineFont::OutlineFont(const FreeTypeLibrary& freetype, FT_Library library, FT_Face face,
                         const HarfBuzzLibrary* harfbuzz, std::string file, int face_index,
                         int pixel_size)
    : freetype_(freetype),
      face_(face),
      harfbuzz_(harfbuzz),
      file_(std::move(file)),
      face_index_(face_index),
      library_(library),
      pixel_size_(pixel_size) {
  // The HarfBuzz font reads the same FT_Face; it does not own it.
  if (harfbuzz_ != nullptr) {
    shaper_ = harfbuzz_->ft_font_create(face_, nullptr);
  }
  // The shaper gets the same load flags as advance() and render(), so shaped advances fit the
  // glyphs drawn.
  if (shaper_ != nullptr) {
    harfbuzz_->ft_font_set_load_flags(shaper_, kLoadFlags);
  }
}

OutlineFont::~OutlineFont() {
  // The shaper goes first because it still refers to the face closed below.
  if (shaper_ != nullptr) {
    harfbuzz_->font_destroy(shaper_);
  }
  freetype_.done_face(face_);
}

int OutlineFont::advance(unsigned index) const {
  FT_Fixed advance = 0;
  if (freetype_.get_advance(face_, index, kLoadFlags, &advance) != 0) {
    return 0;
  }
  // In 16.16 pixels, rounded.
  return static_cast<int>((advance + 0x8000) >> 16);
}

OutlineFont::Glyph OutlineFont::render(unsigned index) const {
  Glyph g;
  // On failure the glyph stays empty, and the callers take empty coverage as nothing to draw.
  if (freetype_.load_glyph(face_, index, kLoadFlags) != 0 ||
      freetype_.render_glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0) {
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
  // The coverage is copied out because the face has one glyph slot, which the next load
  // overwrites. Rows are packed without the padding pitch may hold, so width is also the stride
  // passed on when drawing.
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
    // A failed render is cached too, as an empty glyph, so it is not tried again. References
    // handed out stay valid as the map grows, since unordered_map does not move its elements.
    it = glyphs_.emplace(index, render(index)).first;
  }
  return it->second;
}

std::pair<int, int> OutlineFont::ink_reach(unsigned index) const {
  const Glyph& g = glyph(index);
  // A glyph with top 9 and height 12 reaches 9 above and 3 below. Ink that ends above the baseline
  // gives a negative second value: top 9 and height 4 give -5.
  return g.coverage.empty() ? std::pair{0, 0} : std::pair{g.top, g.height - g.top};
}

const OutlineFont* OutlineFont::at_pixel_size(int real_pixel_size) const {
  if (real_pixel_size == pixel_size_) {
    return this;
  }
  auto it = sizes_.find(real_pixel_size);
  // A failed open is stored as a null entry, so the file is not opened again at each draw.
  if (it == sizes_.end()) {
    // Only drawn, never shaped: the glyphs are those the shaping at this font's size chose.
    it = sizes_
             .emplace(real_pixel_size,
                      open(freetype_, library_, nullptr, file_, face_index_, real_pixel_size))
             .first;
  }
  return it->second.get();
}

void OutlineFont::keep_real_under(const Canvas& c, int x, int baseline, unsigned index) const {
  const Glyph& g = glyph(index);
  if (!g.coverage.empty()) {
    keep_fine_under(c, x + g.left, baseline - g.top, g.width, g.height, g.coverage.data(), g.width);
  }
}

void OutlineFont::draw_real(const Canvas& c, int real_pixel_size, int x, int baseline,
                            unsigned index, Pixel color) const {
  const OutlineFont* sized = at_pixel_size(real_pixel_size);
  if (sized == nullptr) {
    return;
  }
  // The bitmap comes from the font at the real size, so its left and top are real pixels already,
  // like x and baseline.
  const Glyph& g = sized->glyph(index);
  if (!g.coverage.empty()) {
    blend_coverage_fine(c, x + g.left, baseline - g.top, g.width, g.height, g.coverage.data(),
                        g.width, color);
  }
}

void OutlineFont::draw(const Canvas& c, int x, int baseline, unsigned index, Pixel color) const {
  const Glyph& g = glyph(index);
  if (!g.coverage.empty()) {
    // top counts upwards from the baseline while canvas rows count downwards, hence the
    // subtraction: baseline 20 and top 9 put the first row at 11.
    blend_coverage(c, x + g.left, baseline - g.top, g.width, g.height, g.coverage.data(), g.width,
                   color);
  }
}

}  // namespace platform::gdi
