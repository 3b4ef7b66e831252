// System metrics: the screen's from the display, the frame's from the window system's own sizes.
#include "gdi/gdi_state.h"
#include "platform/win16.h"
#include "user/geometry.h"
#include "user/user_state.h"

// Screen size and frame measures are read from the current state on each call, while scroll bars,
// icons, sizing frames and the double-click area have fixed sizes.
int GetSystemMetrics(int index) {
  const platform::ScreenMetrics& screen = platform::UserState::current().metrics();
  const platform::gdi::FrameMetrics& m = platform::gdi::GdiState::current().frame_metrics();
  switch (index) {
    case SM_CXSCREEN:
      return screen.width;
    case SM_CYSCREEN:
      return screen.height;
    case SM_CXVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
      return 16;
    case SM_CYCAPTION:
      return m.caption_height;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return m.border_width;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return platform::kDialogFrameWidth;
    case SM_CXICON:
    case SM_CYICON:
      return 32;
    case SM_CYMENU:
      return m.caption_height;
    case SM_CXMIN:
      return m.min_window_width;
    case SM_CYMIN:
      return m.min_window_height;
    // Caption buttons are square and one border width smaller than the caption: a caption of 20
    // with a border of 1 gives 19.
    case SM_CXSIZE:
    case SM_CYSIZE:
      return m.caption_height - m.border_width;
    case SM_CXFRAME:
    case SM_CYFRAME:
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return 4;
    // An index not listed gives 0, which a caller cannot tell from a measure that is 0.
    default:
      return 0;
  }
}
