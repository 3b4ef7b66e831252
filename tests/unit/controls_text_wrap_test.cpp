// Static text layout: line feeds split lines, blanks wrap them to the width.
#include <gtest/gtest.h>

#include "controls/text_wrap.h"

namespace platform::controls {
namespace {

// Every character is 1 unit wide.
int by_length(std::string_view s) {
  return static_cast<int>(s.size());
}

using Lines = std::vector<std::string_view>;

TEST(TextWrap, SplitsAtLineFeedsThenWrapsAtBlanks) {
  EXPECT_EQ(wrap_text("RiverOduzu\nver. 1.3", 40, by_length), (Lines{"RiverOduzu", "ver. 1.3"}));
  EXPECT_EQ(wrap_text("one two three four", 9, by_length), (Lines{"one two", "three", "four"}));
  EXPECT_EQ(wrap_text("a\r\nb", 9, by_length), (Lines{"a", "b"}));
}

TEST(TextWrap, AWordWiderThanTheLineStandsAlone) {
  EXPECT_EQ(wrap_text("x verylongword y", 5, by_length), (Lines{"x", "verylongword", "y"}));
}

TEST(TextWrap, EmptyLinesStay) {
  EXPECT_EQ(wrap_text("a\n\nb", 9, by_length), (Lines{"a", "", "b"}));
}

}  // namespace
}  // namespace platform::controls
