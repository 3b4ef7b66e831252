// The fonts of one GdiState: the dialog face in its two weights, and behind them the installed
// fonts for the characters it lacks.
//
// Making a FontCache starts no font library: fontconfig and FreeType start when a text first
// holds a character the built-in face lacks. Font references stay valid for the cache's lifetime.
#pragma once

#include <memory>
#include <string_view>

#include "gdi/font_source.h"
#include "gdi/text.h"

namespace platform::gdi {

class FontCache {
 public:
  explicit FontCache(FontSource source = FontSource::system);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // Every family and size is the dialog face; only the weight is chosen.
  const Font& font_for(std::string_view family, int point_size, bool bold = false);
  const Font& dialog_font() { return font_for("MS Sans Serif", 8); }
  const Font& caption_font() { return font_for("MS Sans Serif", 8, true); }

  // Whether fontconfig and FreeType have been started.
  bool libraries_started() const;

 private:
  struct Fonts;
  std::unique_ptr<Fonts> fonts_;
};

}  // namespace platform::gdi
