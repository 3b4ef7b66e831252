/*
 * Turns row counts into pixel positions for a vertical scroll bar and back: the constructor fixes
 * the arrow, track and thumb sizes, which hit testing and thumb dragging then read.
 */
#include "controls/scroll_bar.h"

#include <algorithm>

namespace platform::controls {

namespace {

constexpr int kSmallestThumb = 6;

}  // namespace

ScrollBarGeometry::ScrollBarGeometry(const Rect& bar, int count, int visible, int top)
    : bar_(bar), count_(count), visible_(visible) {
  // Half the height is the limit, so two arrows fit even in a very short bar.
  arrow_ = std::min(bar.width(), bar.height() / 2);  // square arrow boxes, as the painters draw
  track_ = std::max(0, bar.height() - 2 * arrow_);
  int hidden = count - visible;
  if (hidden <= 0 || count <= 0) {
    thumb_height_ = track_;
    return;
  }
  // A track of 100 with 10 of 50 rows visible gives a thumb of 20; top row 10 of 40 hidden puts it
  // at 80 * 10 / 40 = 20. The inner min keeps the lower bound of the clamp from exceeding the
  // track.
  thumb_height_ = std::clamp(track_ * visible / count, std::min(kSmallestThumb, track_), track_);
  thumb_top_ = (track_ - thumb_height_) * std::clamp(top, 0, hidden) / hidden;
}

ScrollBarGeometry::Part ScrollBarGeometry::part_at(int x, int y) const {
  if (!bar_.contains(x, y))
    return Part::none;
  int from_track = y - track_top();
  if (from_track < 0)
    return Part::up_arrow;
  if (from_track >= track_)
    return Part::down_arrow;
  if (from_track < thumb_top_)
    return Part::page_up;
  if (from_track >= thumb_top_ + thumb_height_)
    return Part::page_down;
  return Part::thumb;
}

int ScrollBarGeometry::top_for_thumb_at(int track_y) const {
  int hidden = count_ - visible_;
  int room = track_ - thumb_height_;
  if (hidden <= 0 || room <= 0)
    return 0;
  int y = std::clamp(track_y, 0, room);
  // Adding half of room rounds to the nearest row.
  return (y * hidden + room / 2) / room;
}

}  // namespace platform::controls
