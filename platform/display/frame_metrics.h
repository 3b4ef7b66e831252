// The sizes of window parts on a real screen. The window system draws frames and captions itself,
// so these are its choices, not the desktop's; the screen size alone comes from the display.
#pragma once

namespace platform {

inline constexpr int kCaptionHeight = 19;  // SM_CYCAPTION: the title bar, its bottom line included
inline constexpr int kBorderWidth = 1;     // SM_CXBORDER, SM_CYBORDER
inline constexpr int kMinWindowWidth = 100;  // SM_CXMIN
inline constexpr int kMinWindowHeight = 27;  // SM_CYMIN
inline constexpr int kDoubleClickMs = 500;  // the longest time between the clicks of a double-click

}  // namespace platform
