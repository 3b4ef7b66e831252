/*
 * Opens the HarfBuzz shared library at run time and fills a table of function pointers from it.
 * Loading is all or nothing: the object is handed out only when each listed entry point was found,
 * otherwise the caller gets null and a message. The object owns the dlopen handle from its
 * construction, so a failed lookup closes it through the destructor too.
 */
#include "gdi/harfbuzz_library.h"

#include <dlfcn.h>

namespace platform::gdi {

namespace {

constexpr char kLibraryName[] = "libharfbuzz.so.0";

std::string last_dl_error(const char* otherwise) {
  // dlerror returns null when no error is pending, hence the substitute text.
  const char* why = ::dlerror();
  return why ? why : otherwise;
}

}  // namespace

template <class Function>
bool HarfBuzzLibrary::find(Function& entry, const char* name, std::string* error) {
  ::dlerror();
  // The pending error was cleared just before, so a message read after a failure belongs to this
  // lookup and not to an earlier one.
  void* symbol = ::dlsym(handle_, name);
  if (symbol == nullptr) {
    const char* why = ::dlerror();
    *error = std::string(kLibraryName) + ": " + (why ? why : std::string("has no ") + name);
    return false;
  }
  entry = reinterpret_cast<Function>(symbol);
  return true;
}

std::unique_ptr<HarfBuzzLibrary> HarfBuzzLibrary::load(std::string* error) {
  // Never unloaded: the GLib it brings cannot be unloaded safely.
  void* handle = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle == nullptr) {
    *error = kLibraryName + (": " + last_dl_error("cannot be loaded"));
    return nullptr;
  }
  std::unique_ptr<HarfBuzzLibrary> hb(new HarfBuzzLibrary(handle));
  // The chain stops at the first name that is missing, so the error names that one. A new entry
  // point needs both a member and a line here.
  const bool found =
      hb->find(hb->ft_font_create, "hb_ft_font_create", error) &&
      hb->find(hb->ft_font_set_load_flags, "hb_ft_font_set_load_flags", error) &&
      hb->find(hb->font_destroy, "hb_font_destroy", error) &&
      hb->find(hb->font_get_nominal_glyph, "hb_font_get_nominal_glyph", error) &&
      hb->find(hb->font_get_glyph_h_advance, "hb_font_get_glyph_h_advance", error) &&
      hb->find(hb->buffer_create, "hb_buffer_create", error) &&
      hb->find(hb->buffer_destroy, "hb_buffer_destroy", error) &&
      hb->find(hb->buffer_add_utf8, "hb_buffer_add_utf8", error) &&
      hb->find(hb->buffer_set_direction, "hb_buffer_set_direction", error) &&
      hb->find(hb->buffer_guess_segment_properties, "hb_buffer_guess_segment_properties", error) &&
      hb->find(hb->buffer_get_glyph_infos, "hb_buffer_get_glyph_infos", error) &&
      hb->find(hb->buffer_get_glyph_positions, "hb_buffer_get_glyph_positions", error) &&
      hb->find(hb->shape, "hb_shape", error) &&
      hb->find(hb->unicode_funcs_get_default, "hb_unicode_funcs_get_default", error) &&
      hb->find(hb->unicode_general_category, "hb_unicode_general_category", error);
  if (!found)
    return nullptr;
  return hb;
}

HarfBuzzLibrary::~HarfBuzzLibrary() {
  // Loaded with RTLD_NODELETE, it stays mapped whatever this answers: nothing is left to undo.
  if (::dlclose(handle_) != 0)
    ::dlerror();
}

}  // namespace platform::gdi
