// The fonts of one GdiState: fontconfig finds a font file for a family, FreeType draws it, and a
// built-in bitmap font stands in whenever either finds nothing, so text always shows.
//
// Fonts are made on first use and kept for the cache's lifetime; a Font reference stays valid
// until the cache is destroyed.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "gdi/text.h"

namespace platform::gdi {

enum class FontSource {
  system,        // the machine's fonts through fontconfig
  builtin_only,  // fontconfig with an empty configuration: every font is the built-in one
};

class FontCache {
 public:
  explicit FontCache(FontSource source = FontSource::system);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  const Font& font_for(std::string_view family, int point_size, bool bold = false);
  const Font& dialog_font() { return font_for("MS Sans Serif", 8); }
  const Font& caption_font() { return font_for("MS Sans Serif", 8, true); }

  // Pixels for a point size at 96 dots per inch (8 points is 11 pixels).
  static int pixel_size(int point_size);

 private:
  struct Engine;  // fontconfig and FreeType, started on first use
  FontSource source_;
  std::unique_ptr<Engine> engine_;
  std::map<std::tuple<std::string, int, bool>, std::unique_ptr<Font>> fonts_;
};

// The built-in 5 x 7 bitmap font (printable ASCII; other characters show as a box).
std::unique_ptr<Font> make_builtin_font();

}  // namespace platform::gdi
