#include "gdi/font_cache.h"

#include "gdi/fallback_fonts.h"

namespace platform::gdi {

struct FontCache::Fonts {
  explicit Fonts(FontSource source) : libraries(source) {}

  // Declared in this order so that fonts go before the libraries that made them.
  FontLibraries libraries;
  FallbackFonts regular_fallback{libraries, kDialogFaceRegular.pixel_size, false};
  FallbackFonts bold_fallback{libraries, kDialogFaceBold.pixel_size, true};
  Font regular{kDialogFaceRegular, regular_fallback};
  Font bold{kDialogFaceBold, bold_fallback};
};

FontCache::FontCache(FontSource source) : fonts_(std::make_unique<Fonts>(source)) {}

FontCache::~FontCache() = default;

const Font& FontCache::font_for(std::string_view /*family*/, int /*point_size*/, bool bold) {
  return bold ? fonts_->bold : fonts_->regular;
}

bool FontCache::libraries_started() const {
  return fonts_->libraries.started();
}

}  // namespace platform::gdi
