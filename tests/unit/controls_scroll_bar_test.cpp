// The scroll bar of a list: which part a press hits, and where dragging the thumb scrolls to.
#include <gtest/gtest.h>

#include "controls/scroll_bar.h"

namespace platform::controls {
namespace {

using Part = ScrollBarGeometry::Part;

// 16 wide, 100 tall: arrows of 16, a track of 68; 20 rows of which 5 show.
const Rect kBar{0, 0, 16, 100};

TEST(ScrollBar, PressesHitArrowsPagesAndThumb) {
  ScrollBarGeometry at_top(kBar, 20, 5, 0);
  EXPECT_EQ(at_top.thumb_height(), 17);
  EXPECT_EQ(at_top.part_at(8, 5), Part::up_arrow);
  EXPECT_EQ(at_top.part_at(8, 20), Part::thumb);
  EXPECT_EQ(at_top.part_at(8, 50), Part::page_down);
  EXPECT_EQ(at_top.part_at(8, 95), Part::down_arrow);
  EXPECT_EQ(at_top.part_at(20, 50), Part::none);

  ScrollBarGeometry at_bottom(kBar, 20, 5, 15);
  EXPECT_EQ(at_bottom.thumb_top(), 68 - 17);
  EXPECT_EQ(at_bottom.part_at(8, 30), Part::page_up);
  EXPECT_EQ(at_bottom.part_at(8, 80), Part::thumb);
}

TEST(ScrollBar, DraggingTheThumbMapsBackToTheTopRow) {
  ScrollBarGeometry bar(kBar, 20, 5, 0);
  EXPECT_EQ(bar.top_for_thumb_at(-10), 0);
  EXPECT_EQ(bar.top_for_thumb_at(51), 15);
  EXPECT_EQ(bar.top_for_thumb_at(500), 15);
  for (int top = 0; top <= 15; ++top) {
    EXPECT_EQ(bar.top_for_thumb_at(ScrollBarGeometry(kBar, 20, 5, top).thumb_top()), top) << top;
  }
}

TEST(ScrollBar, AllRowsVisibleFillsTheTrack) {
  ScrollBarGeometry bar(kBar, 3, 5, 0);
  EXPECT_EQ(bar.thumb_top(), 0);
  EXPECT_EQ(bar.thumb_height(), 68);
  EXPECT_EQ(bar.top_for_thumb_at(30), 0);
}

}  // namespace
}  // namespace platform::controls
