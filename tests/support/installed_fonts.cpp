/*
 * Asks fontconfig about a text one character at a time, so different characters may be found in
 * different fonts. The first one missing ends the search.
 */
#include "support/installed_fonts.h"

#include <fontconfig/fontconfig.h>

#include "base/utf8.h"
#include "gdi/text.h"

namespace testing_support {

namespace {

bool some_font_holds(FcConfig* config, char32_t code) {
  FcCharSet* charset = FcCharSetCreate();
  FcCharSetAddChar(charset, code);
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddCharSet(pattern, FC_CHARSET, charset);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Only the file property is requested, because the number of matches is all that counts.
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
  FcFontSet* fonts = FcFontList(config, pattern, objects);
  const bool found = fonts != nullptr && fonts->nfont > 0;
  if (fonts != nullptr) {
    FcFontSetDestroy(fonts);
  }
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  FcCharSetDestroy(charset);
  return found;
}

}  // namespace

bool installed_fonts_hold(std::string_view utf8) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  // Without a configuration the answer is false, as if no font were installed.
  if (config == nullptr) {
    return false;
  }
  bool all = true;
  // decode moves pos on to the next character. An empty text gives true.
  for (std::size_t pos = 0; all && pos < utf8.size();) {
    all = some_font_holds(config, platform::utf8::decode(utf8, pos));
  }
  FcConfigDestroy(config);
  return all;
}

}  // namespace testing_support
