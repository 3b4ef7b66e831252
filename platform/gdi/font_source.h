// Where the fonts for characters beyond the built-in dialog face come from.
#pragma once

namespace platform::gdi {

enum class FontSource {
  system,        // the machine's fonts through fontconfig
  builtin_only,  // fontconfig with an empty configuration: no font beyond the built-in face
};

}  // namespace platform::gdi
