// Text: fonts matched through fontconfig, drawn with FreeType, with a built-in fallback font so a
// machine without any font still shows text. All text is UTF-8.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "gdi/canvas.h"

namespace platform::gdi {

class Font {
 public:
  virtual ~Font() = default;
  virtual int height() const = 0;  // ascent + descent: one line's height in pixels
  virtual int ascent() const = 0;
  virtual int average_char_width() const = 0;  // of "A".."Z" and "a".."z", rounded
  virtual int descent() const { return height() - ascent(); }
  virtual int max_char_width() const = 0;
  virtual int text_width(std::string_view utf8) const = 0;
  // Draws one line with its top at y.
  virtual void draw(const Canvas& c, int x, int y, std::string_view utf8, Pixel color) const = 0;
};

// The font for a family name and point size ("MS Sans Serif", 8 is the dialog font: matched to an
// installed sans-serif font at 96 dots per inch). Cached; never null.
const Font& font_for(std::string_view family, int point_size);
const Font& dialog_font();
const Font& caption_font();  // bold dialog font

// One line with classic "&" prefixes: "&x" underlines x, "&&" is one "&". `visible` is the text
// without the prefix marks; `underline_at` the byte offset of the underlined character in it, or
// npos.
struct PrefixedText {
  std::string visible;
  std::size_t underline_at = std::string::npos;
};
PrefixedText strip_prefix(std::string_view text);
// Draws `text` with its "&" prefix underlined; returns the drawn width.
int draw_prefixed(const Font& font, const Canvas& c, int x, int y, std::string_view text,
                  Pixel color);
int prefixed_width(const Font& font, std::string_view text);

}  // namespace platform::gdi
