/*
 * Opens a scalable font through FreeType, renders characters to coverage maps on first use and
 * draws UTF-8 text from them. open sets the pixel size before measure runs, because both the
 * metrics and the glyphs depend on it. Measuring and drawing go through the same glyph cache and
 * add up the same whole-pixel advances, so text_width agrees with how far draw moves the pen.
 */
#include "gdi/text_freetype.h"
#include "base/utf8.h"

#include <algorithm>

namespace platform::gdi {

namespace {

// Hinted and rendered in black and white, as the classic desktop's bitmap fonts looked: at dialog
// sizes the font's own hinting gives even stems and no grey fringes. (Coverage maps keep the door
// open to grey rendering; only this flag would change.)
constexpr FT_Int32 kLoadFlags = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO;

// FreeType counts in 64ths of a pixel. Adding half a pixel rounds to the nearest: 95 gives 1, 96
// gives 2.
int round_26_6(FT_Pos v) {
  return static_cast<int>((v + 32) >> 6);
}
// Rounds up, so a partly used pixel row still counts: 64 gives 1, 65 gives 2.
int ceil_26_6(FT_Pos v) {
  return static_cast<int>((v + 63) >> 6);
}

}  // namespace

std::unique_ptr<FreeTypeFont> FreeTypeFont::open(FT_Library library, const std::string& file,
                                                 int face_index, int pixel_size) {
  FT_Face face = nullptr;
  if (FT_New_Face(library, file.c_str(), face_index, &face) != 0) {
    return nullptr;
  }
  // A width of 0 tells FreeType to use the height for both. No FreeTypeFont owns the face yet, so
  // a failure must release it here.
  if (!FT_IS_SCALABLE(face) || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_size)) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  std::unique_ptr<FreeTypeFont> font(new FreeTypeFont(face));
  font->measure();
  return font;
}

// Takes ownership of the face, which the destructor releases; the FT_Library must therefore
// outlive the font.
FreeTypeFont::FreeTypeFont(FT_Face face) : face_(face) {}

FreeTypeFont::~FreeTypeFont() {
  FT_Done_Face(face_);
}

void FreeTypeFont::measure() {
  const FT_Size_Metrics& m = face_->size->metrics;
  ascent_ = ceil_26_6(m.ascender);
  // The descender is negative below the baseline, so it is negated to give a positive depth.
  descent_ = ceil_26_6(-m.descender);
  int sum = 0;
  for (char ch = 'A'; ch <= 'Z'; ++ch) {
    sum += glyph(static_cast<char32_t>(ch)).advance;
    sum += glyph(static_cast<char32_t>(ch - 'A' + 'a')).advance;
  }
  // There are 52 letters, and adding 26 rounds to the nearest: a sum of 338, or 6.5 each, gives 7.
  average_width_ = (sum + 26) / 52;
  for (char32_t ch = 0x20; ch < 0x7F; ++ch) {
    max_width_ = std::max(max_width_, glyph(ch).advance);
  }
}

FreeTypeFont::Glyph FreeTypeFont::render(char32_t ch) const {
  Glyph g;
  FT_UInt index = FT_Get_Char_Index(face_, ch);
  // Index 0 is the font's missing glyph. If the replacement character is absent too, that glyph is
  // what gets loaded.
  if (index == 0 && ch != utf8::kReplacementCharacter) {
    index = FT_Get_Char_Index(face_, utf8::kReplacementCharacter);
  }
  // A failed load gives an empty glyph with no advance, and glyph() caches it like any other, so
  // it is not tried again.
  if (FT_Load_Glyph(face_, index, kLoadFlags) != 0) {
    return g;
  }
  const FT_GlyphSlot slot = face_->glyph;
  g.advance = round_26_6(slot->advance.x);
  // The bitmap belongs to the face's slot and the next load overwrites it, hence the copy into
  // coverage.
  const FT_Bitmap& bm = slot->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.pixel_mode != FT_PIXEL_MODE_MONO) {
    return g;
  }
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.height = static_cast<int>(bm.rows);
  g.coverage.resize(static_cast<std::size_t>(g.width) * g.height);
  for (int y = 0; y < g.height; ++y) {
    const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
    unsigned char* dst = g.coverage.data() + static_cast<std::size_t>(y) * g.width;
    for (int x = 0; x < g.width; ++x) {
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
        // Eight pixels share a byte, the leftmost in the highest bit: x = 10 reads bit 5 of byte
        // 1.
        dst[x] = ((src[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0;
      } else {
        dst[x] = src[x];
      }
    }
  }
  return g;
}

const FreeTypeFont::Glyph& FreeTypeFont::glyph(char32_t ch) const {
  if (ch < 128) {
    if (!ascii_ready_[ch]) {
      ascii_[ch] = render(ch);
      ascii_ready_[ch] = true;
    }
    return ascii_[ch];
  }
  auto it = glyphs_.find(ch);
  if (it == glyphs_.end()) {
    // Adding entries to an unordered_map does not move existing ones, so references returned
    // earlier stay valid.
    it = glyphs_.emplace(ch, render(ch)).first;
  }
  return it->second;
}

int FreeTypeFont::text_width(std::string_view utf8) const {
  int width = 0;
  for (std::size_t pos = 0; pos < utf8.size();) {
    width += glyph(utf8::decode(utf8, pos)).advance;
  }
  return width;
}

void FreeTypeFont::draw(const Canvas& c, int x, int y, std::string_view utf8, Pixel color) const {
  const int baseline = y + ascent_;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const Glyph& g = glyph(utf8::decode(utf8, pos));
    // A space has no pixels to blend but must still move the pen.
    if (!g.coverage.empty()) {
      blend_coverage(c, x + g.left, baseline - g.top, g.width, g.height, g.coverage.data(), g.width,
                     color);
    }
    x += g.advance;
  }
}

}  // namespace platform::gdi
