// The geometry of a vertical scroll bar drawn inside a control: the arrows at either end, the
// track between them and the thumb, for `count` rows of which `visible` show from `top` on.
#pragma once

#include "gdi/surface.h"

namespace platform::controls {

class ScrollBarGeometry {
 public:
  enum class Part { none, up_arrow, page_up, thumb, page_down, down_arrow };

  ScrollBarGeometry(const Rect& bar, int count, int visible, int top);

  const Rect& bar() const { return bar_; }
  int thumb_top() const { return thumb_top_; }  // in pixels from the track's top
  int thumb_height() const { return thumb_height_; }
  Part part_at(int x, int y) const;
  // The top row for the thumb's top placed at `track_y` pixels from the track's top.
  int top_for_thumb_at(int track_y) const;
  // Where the track starts, in the bar's coordinates.
  int track_top() const { return bar_.top + arrow_; }

 private:
  Rect bar_;
  int count_;
  int visible_;
  int arrow_ = 0;
  int track_ = 0;
  int thumb_top_ = 0;
  int thumb_height_ = 0;
};

}  // namespace platform::controls
