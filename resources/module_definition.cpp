// The shell's module: its name, description, dialogs, icon and button faces.
#include <cstddef>

#include "resources/resources.h"
#include "shell/shell.h"

// Embedded from the files beside this one at build time.
extern const unsigned char shellres_shell[];
// The arrays are declared without a bound, so sizeof cannot give their length here; each needs its
// size beside it.
extern const std::size_t shellres_shell_size;
extern const unsigned char shellres_browsenormal[];
extern const std::size_t shellres_browsenormal_size;
extern const unsigned char shellres_browse2normal[];
extern const std::size_t shellres_browse2normal_size;
extern const unsigned char shellres_browse2pushed[];
extern const std::size_t shellres_browse2pushed_size;
extern const unsigned char shellres_launch1normal[];
extern const std::size_t shellres_launch1normal_size;
extern const unsigned char shellres_launch1pushed[];
extern const std::size_t shellres_launch1pushed_size;

namespace {

// The span only views the bytes and copies nothing; the embedded arrays last as long as the
// program.
std::span<const unsigned char> Bytes(const unsigned char* data, std::size_t size) {
  return {data, size};
}

}  // namespace

const win16::ModuleDefinition& ApplicationModule() {
  // An icon goes by number with a null name, while the bitmaps below go by name with the number 0.
  static const win16::BinaryResource icons[] = {
      {nullptr, IDI_SHELL, Bytes(shellres_shell, shellres_shell_size)},
  };
  // Names and arrays do not pair up by spelling: browsenormal is registered as BMP_MEASURE, and
  // BMP_BROWSE_NORMAL comes from browse2normal.
  static const win16::BinaryResource bitmaps[] = {
      {BMP_MEASURE, 0, Bytes(shellres_browsenormal, shellres_browsenormal_size)},
      {BMP_BROWSE_NORMAL, 0, Bytes(shellres_browse2normal, shellres_browse2normal_size)},
      {BMP_BROWSE_PUSHED, 0, Bytes(shellres_browse2pushed, shellres_browse2pushed_size)},
      {BMP_LAUNCH_NORMAL, 0, Bytes(shellres_launch1normal, shellres_launch1normal_size)},
      {BMP_LAUNCH_PUSHED, 0, Bytes(shellres_launch1pushed, shellres_launch1pushed_size)},
  };
  // Built on the first call, after the tables it names; being static, the returned reference stays
  // valid and is the same object every time.
  static const win16::ModuleDefinition module = {
      "RIVERODUZU", "Smart shell for NEBBO application", kShellDialogs, icons, bitmaps,
  };
  return module;
}
