// The text libraries as the platform loads them (HarfBuzz, FreeType, fontconfig, FriBidi): on
// demand, by name, the same libraries a direct link brings; and an installed font opened without
// HarfBuzz, whose characters take their own glyphs unshaped.
#include <gtest/gtest.h>

#include <string>

#include "gdi/fontconfig_library.h"
#include "gdi/freetype_library.h"
#include "gdi/fribidi_library.h"
#include "gdi/harfbuzz_library.h"
#include "gdi/outline_font.h"

namespace platform::gdi {
namespace {

// Each pointer that load() filled in is compared with the function this test binary links
// directly. They are equal only if the dynamic loader returned the library already in the process;
// a second copy would have other addresses.
TEST(HarfBuzzLibrary, LoadsTheSameLibraryAsALinkWithEveryEntryPoint) {
  std::string error;
  const std::unique_ptr<HarfBuzzLibrary> hb = HarfBuzzLibrary::load(&error);
  ASSERT_TRUE(hb) << error;
  // A successful load leaves the error text untouched.
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(hb->shape, &::hb_shape);
  EXPECT_EQ(hb->ft_font_create, &::hb_ft_font_create);
  EXPECT_EQ(hb->unicode_general_category, &::hb_unicode_general_category);
}

TEST(FreeTypeLibrary, LoadsTheSameLibraryAsALinkWithEveryEntryPoint) {
  std::string error;
  const std::unique_ptr<FreeTypeLibrary> ft = FreeTypeLibrary::load(&error);
  ASSERT_TRUE(ft) << error;
  EXPECT_EQ(ft->init_freetype, &::FT_Init_FreeType);
  EXPECT_EQ(ft->render_glyph, &::FT_Render_Glyph);
}

TEST(FontconfigLibrary, LoadsTheSameLibraryAsALinkWithEveryEntryPoint) {
  std::string error;
  const std::unique_ptr<FontconfigLibrary> fc = FontconfigLibrary::load(&error);
  ASSERT_TRUE(fc) << error;
  EXPECT_EQ(fc->init_load_config_and_fonts, &::FcInitLoadConfigAndFonts);
  EXPECT_EQ(fc->charset_has_char, &::FcCharSetHasChar);
}

TEST(FriBidiLibrary, LoadsTheSameLibraryAsALinkWithEveryEntryPoint) {
  std::string error;
  const std::unique_ptr<FriBidiLibrary> bidi = FriBidiLibrary::load(&error);
  ASSERT_TRUE(bidi) << error;
  EXPECT_EQ(bidi->get_par_embedding_levels_ex, &::fribidi_get_par_embedding_levels_ex);
  EXPECT_EQ(bidi->get_mirror_char, &::fribidi_get_mirror_char);
}

// DejaVu Sans comes with the build's packages (fonts-dejavu-core).
constexpr char kFontFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Each test gets its own FreeType instance. The fonts are locals of the test body, so they are
// gone before TearDown closes library_, and freetype_, which holds the functions, goes last.
class InstalledFont : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    freetype_ = FreeTypeLibrary::load(&error);
    // A fatal failure here skips the test body, but TearDown still runs.
    ASSERT_TRUE(freetype_) << error;
    ASSERT_EQ(freetype_->init_freetype(&library_), 0);
  }
  void TearDown() override {
    // Null when loading failed; freetype_ is then null too and must not be called through.
    if (library_ != nullptr)
      freetype_->done_freetype(library_);
  }
  // The font keeps the pointer hb as given (see harfbuzz() below), so the caller's library has to
  // outlive the font. Null asks for a font without shaping.
  std::unique_ptr<OutlineFont> open(const HarfBuzzLibrary* hb) {
    return OutlineFont::open(*freetype_, library_, hb, kFontFile, 0, 13);
  }
  std::unique_ptr<FreeTypeLibrary> freetype_;
  FT_Library library_ = nullptr;
};

TEST_F(InstalledFont, AFontWithoutHarfBuzzIsUnshapedButHasItsGlyphs) {
  const std::unique_ptr<OutlineFont> font = open(nullptr);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->harfbuzz(), nullptr);
  EXPECT_EQ(font->shaper(), nullptr);
  const unsigned alef = font->glyph_index(U'\u05d0');
  // Glyph 0 is the font's "missing" glyph, so any other number means the character was found.
  EXPECT_NE(alef, 0u);
  EXPECT_GT(font->advance(alef), 0);
  // The upper bound catches an advance left in FreeType's 64ths of a pixel: 7 pixels would read
  // 448.
  EXPECT_LT(font->advance(alef), 13);
  EXPECT_EQ(font->glyph_index(U'\U0010FFFD'), 0u) << "a private character it lacks";
}

TEST_F(InstalledFont, AFontWithHarfBuzzHasAShaper) {
  std::string error;
  const std::unique_ptr<HarfBuzzLibrary> hb = HarfBuzzLibrary::load(&error);
  ASSERT_TRUE(hb) << error;
  // Declared after hb, so destroyed before it.
  const std::unique_ptr<OutlineFont> font = open(hb.get());
  ASSERT_TRUE(font);
  EXPECT_EQ(font->harfbuzz(), hb.get());
  ASSERT_NE(font->shaper(), nullptr);
  hb_codepoint_t alef = 0;
  // The shaper's own lookup, with no shaping done, has to give the same glyph number as the
  // FreeType side.
  ASSERT_TRUE(hb->font_get_nominal_glyph(font->shaper(), U'\u05d0', &alef));
  EXPECT_EQ(alef, font->glyph_index(U'\u05d0'));
}

}  // namespace
}  // namespace platform::gdi
