/*
 * Resolves the HarfBuzz functions for shaping text, including the hb-ft bridge that makes a
 * HarfBuzz font from a FreeType face, into one table of pointers. The table is returned complete
 * or not at all, so its presence alone tells callers that shaping is available.
 */
#include "gdi/harfbuzz_library.h"

#include "base/system_library.h"

namespace platform::gdi {

// Never unloaded: the GLib it brings cannot be unloaded safely.
std::unique_ptr<HarfBuzzLibrary> HarfBuzzLibrary::load(std::string* error) {
  // The soname with its major version is the name that run-time packages install; the bare .so
  // name usually comes only with development files.
  std::optional<SystemLibrary> library = SystemLibrary::open("libharfbuzz.so.0", error);
  if (!library) {
    return nullptr;
  }
  auto hb = std::make_unique<HarfBuzzLibrary>();
  // Evaluation ends at the first missing symbol, and the later pointers stay null.
  const bool found =
      library->find(hb->ft_font_create, "hb_ft_font_create", error) &&
      library->find(hb->ft_font_set_load_flags, "hb_ft_font_set_load_flags", error) &&
      library->find(hb->font_destroy, "hb_font_destroy", error) &&
      library->find(hb->font_get_nominal_glyph, "hb_font_get_nominal_glyph", error) &&
      library->find(hb->font_get_glyph_h_advance, "hb_font_get_glyph_h_advance", error) &&
      library->find(hb->buffer_create, "hb_buffer_create", error) &&
      library->find(hb->buffer_destroy, "hb_buffer_destroy", error) &&
      library->find(hb->buffer_add_utf8, "hb_buffer_add_utf8", error) &&
      library->find(hb->buffer_set_direction, "hb_buffer_set_direction", error) &&
      library->find(hb->buffer_guess_segment_properties, "hb_buffer_guess_segment_properties",
                    error) &&
      library->find(hb->buffer_get_glyph_infos, "hb_buffer_get_glyph_infos", error) &&
      library->find(hb->buffer_get_glyph_positions, "hb_buffer_get_glyph_positions", error) &&
      library->find(hb->shape, "hb_shape", error) &&
      library->find(hb->unicode_funcs_get_default, "hb_unicode_funcs_get_default", error) &&
      library->find(hb->unicode_general_category, "hb_unicode_general_category", error);
  // On failure the half-filled table is freed with `hb`; on success the caller owns it.
  return found ? std::move(hb) : nullptr;
}

}  // namespace platform::gdi
