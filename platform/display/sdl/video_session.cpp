#include "display/sdl/video_session.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "display/frame_metrics.h"

namespace platform::sdl {
namespace {

// SDL reads this once, in SDL_Init, and gives it to every window as both name and class.
constexpr const char* kClassVariable = "SDL_VIDEO_X11_WMCLASS";

// The drivers that show windows on a desktop. Left to itself SDL would fall back to an offscreen
// driver, where nothing is seen and waiting is polling.
constexpr const char* kDesktopDrivers = "x11,wayland";

bool is_desktop_driver(const char* name) {
  return name != nullptr && (std::strcmp(name, "x11") == 0 || std::strcmp(name, "wayland") == 0);
}

std::string upper_case(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return text;
}

std::string no_display_reason() {
  const char* x_display = std::getenv("DISPLAY");
  const char* wayland_display = std::getenv("WAYLAND_DISPLAY");
  std::string tried;
  if (x_display != nullptr && *x_display != '\0') {
    tried += std::string("X display \"") + x_display + "\"";
  }
  if (wayland_display != nullptr && *wayland_display != '\0') {
    tried +=
        (tried.empty() ? "" : " and ") + std::string("Wayland display \"") + wayland_display + "\"";
  }
  std::string what = tried.empty() ? "no display to open: DISPLAY and WAYLAND_DISPLAY are not set"
                                   : "cannot open the " + tried;
  return what + " (SDL: " + SDL_GetError() + "); an X or Wayland display is needed";
}

void set_hints() {
  // The user's own choice of driver (SDL_VIDEODRIVER) holds over this hint.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, kDesktopDrivers);
  // The default would load a software OpenGL stack for nothing: ~90 MB and ~80 ms.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Quit signals are ours (QuitSignals): SDL's own handlers would not end a wait in progress.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Closing the last window is the window system's decision, not a request to quit.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME, std::to_string(kDoubleClickMs).c_str());
  // The classic double-click area is 4 x 4 pixels; SDL's default allows 32 pixels either way.
  SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "2");
}

}  // namespace

bool VideoSession::start(const std::string& program_name, std::string* error) {
  if (std::getenv(kClassVariable) == nullptr && !program_name.empty()) {
    if (setenv(kClassVariable, program_name.c_str(), 0) == 0) {
      sets_class_ = true;
      class_name_ = upper_case(program_name);
    }
  }
  set_hints();
  // Before SDL_Init: SDL chains its own handler to the one it finds, and puts that one back before
  // it closes its connections, which is when the error is reported.
  error_filter_.emplace();
  started_ = SDL_Init(SDL_INIT_VIDEO) == 0;
  if (!started_) {
    *error = no_display_reason();
    return false;
  }
  if (std::getenv("SDL_VIDEODRIVER") == nullptr &&
      !is_desktop_driver(SDL_GetCurrentVideoDriver())) {
    SDL_SetError("only the %s driver is there", SDL_GetCurrentVideoDriver());
    *error = no_display_reason();
    return false;
  }
  return true;
}

VideoSession::~VideoSession() {
  if (started_) {
    SDL_Quit();
  }
}

}  // namespace platform::sdl
