// HarfBuzz as the platform loads it: on demand, by name, the same library a direct link brings;
// and an installed font opened without it, whose characters take their own glyphs unshaped.
#include <gtest/gtest.h>

#include <string>

#include "gdi/harfbuzz_library.h"
#include "gdi/outline_font.h"

namespace platform::gdi {
namespace {

TEST(HarfBuzzLibrary, LoadsTheSameLibraryAsALinkWithEveryEntryPoint) {
  std::string error;
  const std::unique_ptr<HarfBuzzLibrary> hb = HarfBuzzLibrary::load(&error);
  ASSERT_TRUE(hb) << error;
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(hb->shape, &::hb_shape);
  EXPECT_EQ(hb->ft_font_create, &::hb_ft_font_create);
  EXPECT_EQ(hb->unicode_general_category, &::hb_unicode_general_category);
}

// DejaVu Sans comes with the build's packages (fonts-dejavu-core).
constexpr char kFontFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FreeTypeLibrary : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(FT_Init_FreeType(&library_), 0); }
  void TearDown() override {
    if (library_ != nullptr)
      FT_Done_FreeType(library_);
  }
  FT_Library library_ = nullptr;
};

TEST_F(FreeTypeLibrary, AFontWithoutHarfBuzzIsUnshapedButHasItsGlyphs) {
  const std::unique_ptr<OutlineFont> font = OutlineFont::open(library_, nullptr, kFontFile, 0, 13);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->harfbuzz(), nullptr);
  EXPECT_EQ(font->shaper(), nullptr);
  const unsigned alef = font->glyph_index(U'\u05d0');
  EXPECT_NE(alef, 0u);
  EXPECT_GT(font->advance(alef), 0);
  EXPECT_LT(font->advance(alef), 13);
  EXPECT_EQ(font->glyph_index(U'\U0010FFFD'), 0u) << "a private character it lacks";
}

TEST_F(FreeTypeLibrary, AFontWithHarfBuzzHasAShaper) {
  std::string error;
  const std::unique_ptr<HarfBuzzLibrary> hb = HarfBuzzLibrary::load(&error);
  ASSERT_TRUE(hb) << error;
  const std::unique_ptr<OutlineFont> font = OutlineFont::open(library_, hb.get(), kFontFile, 0, 13);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->harfbuzz(), hb.get());
  ASSERT_NE(font->shaper(), nullptr);
  hb_codepoint_t alef = 0;
  ASSERT_TRUE(hb->font_get_nominal_glyph(font->shaper(), U'\u05d0', &alef));
  EXPECT_EQ(alef, font->glyph_index(U'\u05d0'));
}

}  // namespace
}  // namespace platform::gdi
