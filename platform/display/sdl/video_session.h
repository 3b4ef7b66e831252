// SDL's video subsystem for the backend's lifetime: started on a desktop's own driver, with the
// hints the backend relies on, and quit when the backend goes.
#pragma once

#include <optional>
#include <string>

#include "display/sdl/x11_error_filter.h"

namespace platform::sdl {

class VideoSession {
 public:
  VideoSession() = default;
  VideoSession(const VideoSession&) = delete;
  VideoSession& operator=(const VideoSession&) = delete;
  ~VideoSession();

  // Starts SDL's video on X11 or Wayland (or on the driver the user named in SDL_VIDEODRIVER);
  // false with a one-line reason in *error when there is no display to open. Unless the user set
  // SDL_VIDEO_X11_WMCLASS, windows are named after `program_name`.
  bool start(const std::string& program_name, std::string* error);

  // Whether windows must be given WM_CLASS (program_name, class_name()) one by one.
  bool sets_class() const { return sets_class_; }
  const std::string& class_name() const { return class_name_; }

 private:
  std::optional<X11ErrorFilter> error_filter_;  // outlives SDL_Quit, which may report the error
  bool started_ = false;
  bool sets_class_ = false;
  std::string class_name_;
};

}  // namespace platform::sdl
