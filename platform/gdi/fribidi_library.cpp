/*
 * Looks up the FriBidi functions at run time and hands them out as one table, all or nothing.
 */
#include "gdi/fribidi_library.h"

#include "base/system_library.h"

namespace platform::gdi {

std::unique_ptr<FriBidiLibrary> FriBidiLibrary::load(std::string* error) {
  std::optional<SystemLibrary> library = SystemLibrary::open("libfribidi.so.0", error);
  if (!library) {
    return nullptr;
  }
  auto bidi = std::make_unique<FriBidiLibrary>();
  // Each lookup runs only if those before it succeeded. A new entry point must join this chain, or
  // its pointer stays null in a table that counts as loaded.
  const bool found = library->find(bidi->get_bidi_types, "fribidi_get_bidi_types", error) &&
                     library->find(bidi->get_bracket_types, "fribidi_get_bracket_types", error) &&
                     library->find(bidi->get_par_embedding_levels_ex,
                                   "fribidi_get_par_embedding_levels_ex", error) &&
                     library->find(bidi->get_bidi_type, "fribidi_get_bidi_type", error) &&
                     library->find(bidi->get_mirror_char, "fribidi_get_mirror_char", error);
  return found ? std::move(bidi) : nullptr;
}

}  // namespace platform::gdi
