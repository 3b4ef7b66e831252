// fontconfig, loaded with dlopen on the first text outside the built-in face rather than linked: a
// start whose texts all come from that face maps neither it nor libexpat. The entry points the
// fallback fonts use are looked up by name; without the library (missing, or without one of them)
// there is no FontconfigLibrary, and no installed font is used.
#pragma once

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>

namespace platform::gdi {

struct FontconfigLibrary {
  // The loaded library, or nullptr with *error saying why not.
  static std::unique_ptr<FontconfigLibrary> load(std::string* error);

  // The entry points, named as in fontconfig without its prefix.
  decltype(&::FcInitLoadConfigAndFonts) init_load_config_and_fonts = nullptr;
  decltype(&::FcConfigCreate) config_create = nullptr;
  decltype(&::FcConfigDestroy) config_destroy = nullptr;
  decltype(&::FcConfigSubstitute) config_substitute = nullptr;
  decltype(&::FcDefaultSubstitute) default_substitute = nullptr;
  decltype(&::FcPatternCreate) pattern_create = nullptr;
  decltype(&::FcPatternDestroy) pattern_destroy = nullptr;
  decltype(&::FcPatternAddString) pattern_add_string = nullptr;
  decltype(&::FcPatternAddDouble) pattern_add_double = nullptr;
  decltype(&::FcPatternAddInteger) pattern_add_integer = nullptr;
  decltype(&::FcPatternGetBool) pattern_get_bool = nullptr;
  decltype(&::FcPatternGetString) pattern_get_string = nullptr;
  decltype(&::FcPatternGetInteger) pattern_get_integer = nullptr;
  decltype(&::FcPatternGetCharSet) pattern_get_charset = nullptr;
  decltype(&::FcFontSort) font_sort = nullptr;
  decltype(&::FcFontSetDestroy) font_set_destroy = nullptr;
  decltype(&::FcCharSetCopy) charset_copy = nullptr;
  decltype(&::FcCharSetDestroy) charset_destroy = nullptr;
  decltype(&::FcCharSetHasChar) charset_has_char = nullptr;
};

}  // namespace platform::gdi
