// List items: case-blind sorting, and the searches that start after an item and wrap around.
#include <gtest/gtest.h>

#include "controls/list_items.h"

namespace platform::controls {
namespace {

TEST(ListItems, SortedAddIgnoresCaseAndPutsEqualItemsAfterEarlierOnes) {
  ListItems items(true);
  items.add("beta");
  items.add("Alpha");
  items.add("gamma");
  EXPECT_EQ(items.add("ALPHA"), 1);
  EXPECT_EQ(items.at(0), "Alpha");
  EXPECT_EQ(items.at(1), "ALPHA");
  EXPECT_EQ(items.at(2), "beta");
  EXPECT_EQ(items.at(3), "gamma");
}

TEST(ListItems, InsertAndEraseReportBadIndexes) {
  ListItems items;
  EXPECT_EQ(items.insert(1, "x"), -1);
  EXPECT_EQ(items.insert(-1, "a"), 0);
  EXPECT_EQ(items.insert(0, "b"), 0);
  EXPECT_EQ(items.erase(2), -1);
  EXPECT_EQ(items.erase(0), 1);
  EXPECT_EQ(items.at(0), "a");
}

}  // namespace
}  // namespace platform::controls
