// HarfBuzz, loaded on the first text that needs shaping rather than linked into the program.
//
// Debian's libharfbuzz links GLib, and a program that starts without a screen reader maps no GLib
// at all: so the library is opened with dlopen when the first installed font is opened, and the
// few entry points the shaper uses are looked up by name. When it cannot be loaded (missing, or
// without one of them) there is no HarfBuzzLibrary, and the installed fonts' glyphs are laid out
// one per character, unshaped.
#pragma once

#include <hb-ft.h>
#include <hb.h>

#include <memory>
#include <string>

namespace platform::gdi {

struct HarfBuzzLibrary {
  // The loaded library, or nullptr with *error saying why not.
  static std::unique_ptr<HarfBuzzLibrary> load(std::string* error);

  // The entry points, named as in HarfBuzz; each is set once the library is loaded.
  decltype(&::hb_ft_font_create) ft_font_create = nullptr;
  decltype(&::hb_ft_font_set_load_flags) ft_font_set_load_flags = nullptr;
  decltype(&::hb_font_destroy) font_destroy = nullptr;
  decltype(&::hb_font_get_nominal_glyph) font_get_nominal_glyph = nullptr;
  decltype(&::hb_font_get_glyph_h_advance) font_get_glyph_h_advance = nullptr;
  decltype(&::hb_buffer_create) buffer_create = nullptr;
  decltype(&::hb_buffer_destroy) buffer_destroy = nullptr;
  decltype(&::hb_buffer_add_utf8) buffer_add_utf8 = nullptr;
  decltype(&::hb_buffer_set_direction) buffer_set_direction = nullptr;
  decltype(&::hb_buffer_guess_segment_properties) buffer_guess_segment_properties = nullptr;
  decltype(&::hb_buffer_get_glyph_infos) buffer_get_glyph_infos = nullptr;
  decltype(&::hb_buffer_get_glyph_positions) buffer_get_glyph_positions = nullptr;
  decltype(&::hb_shape) shape = nullptr;
  decltype(&::hb_unicode_funcs_get_default) unicode_funcs_get_default = nullptr;
  decltype(&::hb_unicode_general_category) unicode_general_category = nullptr;
};

}  // namespace platform::gdi
