// FreeType, loaded with dlopen on the first text outside the built-in face rather than linked: a
// start whose texts all come from that face maps neither it nor what it brings (libpng, zlib,
// libbrotli). The entry points the outline fonts use are looked up by name; without the library
// (missing, or without one of them) there is no FreeTypeLibrary, and no installed font is used.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <memory>
#include <string>

namespace platform::gdi {

struct FreeTypeLibrary {
  // The loaded library, or nullptr with *error saying why not.
  static std::unique_ptr<FreeTypeLibrary> load(std::string* error);

  // The entry points, named as in FreeType without its prefix.
  decltype(&::FT_Init_FreeType) init_freetype = nullptr;
  decltype(&::FT_Done_FreeType) done_freetype = nullptr;
  decltype(&::FT_New_Face) new_face = nullptr;
  decltype(&::FT_Done_Face) done_face = nullptr;
  decltype(&::FT_Set_Pixel_Sizes) set_pixel_sizes = nullptr;
  decltype(&::FT_Get_Char_Index) get_char_index = nullptr;
  decltype(&::FT_Get_Advance) get_advance = nullptr;
  decltype(&::FT_Load_Glyph) load_glyph = nullptr;
  decltype(&::FT_Render_Glyph) render_glyph = nullptr;
};

}  // namespace platform::gdi
