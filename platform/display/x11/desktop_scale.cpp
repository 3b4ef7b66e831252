/*
 * Gathers the scale settings from the environment and the display, then ranks them in functions
 * that work on plain values and text alone. A source that is absent or does not parse yields to
 * the next, so a scale always comes out.
 */
#include "display/x11/desktop_scale.h"

#include <X11/Xresource.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "display/scale.h"

namespace platform::x11 {
namespace {

constexpr double kClassicDpi = 96.0;

struct DatabaseCloser {
  void operator()(_XrmHashBucketRec* database) const { XrmDestroyDatabase(database); }
};
using Database = std::unique_ptr<_XrmHashBucketRec, DatabaseCloser>;

std::optional<double> dpi_of_resources(const char* resources) {
  XrmInitialize();
  Database database(XrmGetStringDatabase(resources));
  if (!database) {
    return std::nullopt;
  }
  char* type = nullptr;
  XrmValue value{};
  // value.addr points into the database, so it has to be parsed before the database is destroyed
  // on return.
  if (!XrmGetResource(database.get(), "Xft.dpi", "Xft.Dpi", &type, &value) ||
      value.addr == nullptr) {
    return std::nullopt;
  }
  char* end = nullptr;
  const double dpi = std::strtod(value.addr, &end);
  // Text with no leading number leaves end at its start; infinity and NaN parse but give no usable
  // scale.
  if (end == value.addr || !std::isfinite(dpi)) {
    return std::nullopt;
  }
  return dpi;
}

}  // namespace

std::optional<int> scale_of_resources(const char* resources) {
  if (resources == nullptr) {
    return std::nullopt;
  }
  std::optional<double> dpi = dpi_of_resources(resources);
  if (!dpi) {
    return std::nullopt;
  }
  // 144 dpi gives 1.5 and so scale 1; 72 gives 0, raised to 1. Clamping before the cast keeps a
  // huge dpi from overflowing int.
  return static_cast<int>(std::clamp(std::floor(*dpi / kClassicDpi), 1.0, double{kMaxScale}));
}

int choose_scale(std::optional<int> user_scale, const char* gdk_scale, const char* resources) {
  if (user_scale) {
    return *user_scale;
  }
  if (gdk_scale != nullptr) {
    if (std::optional<int> scale = parse_scale(gdk_scale)) {
      return *scale;
    }
  }
  return scale_of_resources(resources).value_or(1);
}

int desktop_scale(::Display* display, const char* program_name) {
  return choose_scale(scale_from_environment(program_name), std::getenv("GDK_SCALE"),
                      XResourceManagerString(display));
}

}  // namespace platform::x11
