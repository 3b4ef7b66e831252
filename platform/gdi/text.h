// Text: the built-in dialog face, with installed fonts (through fontconfig) for the characters it
// lacks, and shaping and right-to-left order where a text needs them. All text is UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "gdi/bitmap_face.h"
#include "gdi/canvas.h"
#include "gdi/text_layout.h"

namespace platform::gdi {

class FallbackFonts;

// A line's width and how far it reaches above and below its baseline.
struct LineExtent {
  int width = 0;
  int ascent = 0;
  int descent = 0;
};

// One weight of the dialog face. Metrics are the built-in face's; a line is its height whatever
// fonts fill in characters.
class Font {
 public:
  Font(const BitmapFaceData& data, FallbackFonts& fallback) : face_(data), fallback_(fallback) {}

  int height() const { return face_.height(); }  // ascent + descent: one line's height in pixels
  int ascent() const { return face_.ascent(); }
  int descent() const { return face_.descent(); }
  int average_char_width() const { return face_.average_char_width(); }
  int max_char_width() const { return face_.max_char_width(); }
  const BitmapFace& face() const { return face_; }

  int text_width(std::string_view utf8) const;
  // The line's width, and its ascent and descent: the face's, or more where installed fonts
  // reach beyond them.
  LineExtent extent(std::string_view utf8) const;
  // The width of text in plain ASCII that the face holds within its line (its extent is then
  // this width with the face's ascent and descent), by the face's advances, which add up: the
  // width of two such texts end to end is the sum of theirs. Nothing for any other text.
  std::optional<int> ascii_width(std::string_view utf8) const;
  // Draws one line with its top at y.
  void draw(const Canvas& c, int x, int y, std::string_view utf8, Pixel color) const;
  LineLayout lay_out(std::string_view utf8) const { return lay_out_line(utf8, face_, fallback_); }

 private:
  BitmapFace face_;
  FallbackFonts& fallback_;
};

// The font for a family name and point size. Every request is served by the dialog face ("MS Sans
// Serif" 8 in the templates); `bold` gives its bold weight. Never null.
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

// As much of the end of `utf8` as fits in `width` pixels after a leading ellipsis ("..." where
// the face has no such character); `utf8` itself when it fits whole.
std::string with_leading_ellipsis(const Font& font, std::string_view utf8, int width);

}  // namespace platform::gdi
