/*
 * Fills a table of FreeType function pointers from the shared library at run time, and yields the
 * table only when it is complete.
 */
#include "gdi/freetype_library.h"

#include "base/system_library.h"

namespace platform::gdi {

std::unique_ptr<FreeTypeLibrary> FreeTypeLibrary::load(std::string* error) {
  std::optional<SystemLibrary> library = SystemLibrary::open("libfreetype.so.6", error);
  if (!library) {
    return nullptr;
  }
  auto ft = std::make_unique<FreeTypeLibrary>();
  // The chain stops at the first name that is not found, so *error is left as that lookup set it.
  const bool found = library->find(ft->init_freetype, "FT_Init_FreeType", error) &&
                     library->find(ft->done_freetype, "FT_Done_FreeType", error) &&
                     library->find(ft->new_face, "FT_New_Face", error) &&
                     library->find(ft->done_face, "FT_Done_Face", error) &&
                     library->find(ft->set_pixel_sizes, "FT_Set_Pixel_Sizes", error) &&
                     library->find(ft->get_char_index, "FT_Get_Char_Index", error) &&
                     library->find(ft->get_advance, "FT_Get_Advance", error) &&
                     library->find(ft->load_glyph, "FT_Load_Glyph", error) &&
                     library->find(ft->render_glyph, "FT_Render_Glyph", error);
  // A partly filled table is dropped here, so callers need not test single pointers for null.
  return found ? std::move(ft) : nullptr;
}

}  // namespace platform::gdi
