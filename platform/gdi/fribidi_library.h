// FriBidi, loaded with dlopen on the first text outside the built-in face rather than linked: a
// start whose texts all come from that face does not map it. The entry points the line shaper uses
// are looked up by name; without the library (missing, or without one of them) there is no
// FriBidiLibrary, and lines are laid out left to right as stored.
#pragma once

#include <fribidi.h>

#include <memory>
#include <string>

namespace platform::gdi {

struct FriBidiLibrary {
  // The loaded library, or nullptr with *error saying why not.
  static std::unique_ptr<FriBidiLibrary> load(std::string* error);

  // The entry points, named as in FriBidi without its prefix.
  decltype(&::fribidi_get_bidi_types) get_bidi_types = nullptr;
  decltype(&::fribidi_get_bracket_types) get_bracket_types = nullptr;
  decltype(&::fribidi_get_par_embedding_levels_ex) get_par_embedding_levels_ex = nullptr;
  decltype(&::fribidi_get_bidi_type) get_bidi_type = nullptr;
  decltype(&::fribidi_get_mirror_char) get_mirror_char = nullptr;
};

}  // namespace platform::gdi
