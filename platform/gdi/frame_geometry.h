// Where the parts of a top-level window lie: the one description of the frame that the window's
// client rectangle (and AdjustWindowRect), the painters and hit-testing all read, so that a press
// lands on the part that is painted under it.
//
// From the style, for the outer rectangle `r`:
// - WS_CAPTION: a caption band of metrics.caption_height at the top (its first and last rows are
//   the border lines above and below the caption) and a border of metrics.border_width on the
//   left, right and bottom;
// - a dialog frame, kDialogFrameWidth on every side outside that: DS_MODALFRAME, or WS_DLGFRAME
//   without WS_BORDER (a captionless dialog frame), which also has the border inside the band;
// - WS_BORDER alone: the border on every side;
// - a child window: no frame at all (controls draw their own borders).
#pragma once

#include "gdi/surface.h"

namespace platform::gdi {

inline constexpr int kDialogFrameWidth = 4;

// The sizes of a window's frame parts. The window system draws frames and captions itself, so
// these are its own choice, not the desktop's; a test may choose others.
struct FrameMetrics {
  int caption_height = 19;     // SM_CYCAPTION: the title bar, its bottom line included
  int border_width = 1;        // SM_CXBORDER, SM_CYBORDER
  int min_window_width = 100;  // SM_CXMIN
  int min_window_height = 27;  // SM_CYMIN
};

// `caption`, `system_menu_box` and `title` are empty when absent.
struct FrameGeometry {
  Rect client;
  Rect caption;          // the whole caption band, its lines included
  Rect system_menu_box;  // the square at the caption's left
  Rect title;            // where the title is centred
};

// The geometry with the system-menu box when `system_menu` (a painter may be asked for either).
FrameGeometry frame_geometry(const Rect& r, unsigned long style, bool system_menu,
                             const FrameMetrics& metrics);
// The geometry of a window of that style: the system-menu box when it has WS_SYSMENU.
FrameGeometry frame_geometry(const Rect& r, unsigned long style, const FrameMetrics& metrics);

// How far the client area lies inside the outer edges, the same for every size.
struct FrameInsets {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};
FrameInsets frame_insets(unsigned long style, const FrameMetrics& metrics);

// The part of the window under a point in window coordinates (the outer corner is 0, 0):
// HTCLIENT, HTSYSMENU (the box and the line after it), HTCAPTION, HTBORDER, or HTNOWHERE
// outside the window.
int frame_hit_test(const FrameGeometry& g, const Rect& r, int x, int y);

}  // namespace platform::gdi
