// The scale the X11 back end draws at (see device_scale.h): what the user asks for in
// RIVERODUZU_SCALE, else what the desktop says. GTK programs scale by GDK_SCALE when it is set,
// else follow Xft.dpi in the root window's resources (192 on a 4K desktop: scale 2).
#pragma once

#include <X11/Xlib.h>

#include <optional>

namespace platform::x11 {

// Xft.dpi in a resource database's text (RESOURCE_MANAGER's value) divided by 96 and rounded
// down, at least 1, at most kMaxScale; nothing when the text has no Xft.dpi that is a number.
std::optional<int> scale_of_resources(const char* resources);

// The scale from the user's RIVERODUZU_SCALE (already checked), else GDK_SCALE's value when it is
// a scale, else the resources' Xft.dpi, else 1. Either text may be null.
int choose_scale(std::optional<int> user_scale, const char* gdk_scale, const char* resources);

// The scale for the display's windows, from the environment and the display's resources.
int desktop_scale(::Display* display, const char* program_name);

}  // namespace platform::x11
