/*
 * Binds fontconfig at run time: the shared library is opened by name and its functions are looked
 * up one by one into the members of a FontconfigLibrary, through which the font code calls them.
 */
#include "gdi/fontconfig_library.h"

#include "base/system_library.h"

namespace platform::gdi {

std::unique_ptr<FontconfigLibrary> FontconfigLibrary::load(std::string* error) {
  std::optional<SystemLibrary> library = SystemLibrary::open("libfontconfig.so.1", error);
  if (!library) {
    return nullptr;
  }
  auto fc = std::make_unique<FontconfigLibrary>();
  // All or nothing: the chain stops at the first name not found, and the half-filled object is
  // then discarded, so a caller holding a FontconfigLibrary from here need not test single
  // functions.
  const bool found =
      library->find(fc->init_load_config_and_fonts, "FcInitLoadConfigAndFonts", error) &&
      library->find(fc->config_create, "FcConfigCreate", error) &&
      library->find(fc->config_destroy, "FcConfigDestroy", error) &&
      library->find(fc->config_substitute, "FcConfigSubstitute", error) &&
      library->find(fc->default_substitute, "FcDefaultSubstitute", error) &&
      library->find(fc->pattern_create, "FcPatternCreate", error) &&
      library->find(fc->pattern_destroy, "FcPatternDestroy", error) &&
      library->find(fc->pattern_add_string, "FcPatternAddString", error) &&
      library->find(fc->pattern_add_double, "FcPatternAddDouble", error) &&
      library->find(fc->pattern_add_integer, "FcPatternAddInteger", error) &&
      library->find(fc->pattern_get_bool, "FcPatternGetBool", error) &&
      library->find(fc->pattern_get_string, "FcPatternGetString", error) &&
      library->find(fc->pattern_get_integer, "FcPatternGetInteger", error) &&
      library->find(fc->pattern_get_charset, "FcPatternGetCharSet", error) &&
      library->find(fc->font_sort, "FcFontSort", error) &&
      library->find(fc->font_set_destroy, "FcFontSetDestroy", error) &&
      library->find(fc->charset_copy, "FcCharSetCopy", error) &&
      library->find(fc->charset_destroy, "FcCharSetDestroy", error) &&
      library->find(fc->charset_has_char, "FcCharSetHasChar", error);
  // The move is required, because inside a conditional expression the local pointer is not moved
  // implicitly and a unique_ptr cannot be copied.
  return found ? std::move(fc) : nullptr;
}

}  // namespace platform::gdi
