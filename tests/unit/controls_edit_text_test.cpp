// The single-line text model: limits and cuts on character boundaries, first line only, caret and
// selection motion, words.
#include <gtest/gtest.h>

#include "controls/edit_text.h"

namespace platform::controls {
namespace {

using Motion = EditText::Motion;

// The text is set first, because select() fits the positions to the text it finds.
EditText text_with(std::string_view s, std::size_t anchor, std::size_t caret) {
  EditText t;
  t.set_text(s);
  t.select(anchor, caret);
  return t;
}

// Positions and limit count UTF-8 bytes, and the limit is for the whole text after the insertion,
// not for what is typed.
struct LimitCase {
  const char* before;
  std::size_t anchor, caret;
  const char* typed;
  std::size_t limit;
  const char* after;
  bool truncated;
};

// GoogleTest finds this by the argument's type and uses it to describe a failing case.
void PrintTo(const LimitCase& c, std::ostream* os) {
  *os << '"' << c.before << "\" + \"" << c.typed << "\" limit " << c.limit;
}

class EditLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(EditLimit, InsertionKeepsWithinTheLimitWithoutSplittingACharacter) {
  const LimitCase& c = GetParam();
  EditText t = text_with(c.before, c.anchor, c.caret);
  auto result = t.replace_selection(c.typed, c.limit);
  EXPECT_EQ(t.text(), c.after);
  EXPECT_EQ(result.truncated, c.truncated);
  EXPECT_FALSE(t.has_selection());
}

// With 12 and a limit of 4 there is room for two bytes, so 345 gives 34 and counts as truncated.
// Two euro signs need six bytes; a limit of 5 keeps one whole sign, not five bytes. Dropping what
// follows a line break does not count as truncation.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditLimit,
    ::testing::Values(LimitCase{"12", 2, 2, "345", 4, "1234", true},
                      LimitCase{"1234", 4, 4, "5", 4, "1234", true},
                      LimitCase{"1234", 0, 4, "99", 4, "99", false},  // replacing frees room
                      LimitCase{"ab", 1, 1, "\xC3\xA9", 4,
                                "a\xC3\xA9"
                                "b",
                                false},
                      LimitCase{"ab", 2, 2, "\xC3\xA9", 3, "ab", true},  // é needs two bytes
                      LimitCase{"", 0, 0, "\xE2\x82\xAC\xE2\x82\xAC", 5, "\xE2\x82\xAC", true},
                      LimitCase{"x", 1, 1, "first\r\nsecond", 100, "xfirst", false},
                      LimitCase{"x", 0, 1, "\nsecond", 100, "", false}));

TEST(EditText, ComesInWithItsFirstLineOnly) {
  EditText t;
  t.set_text("one\ntwo");
  EXPECT_EQ(t.text(), "one");
  t.set_text("a\rb");
  EXPECT_EQ(t.text(), "a");
}

TEST(EditText, SelectionPositionsSnapToCharacterStartsAndTheEnd) {
  // The characters start at 0, 1 and 3 and the text ends at 4, so 2 moves back to 1 and 99 comes
  // down to 4.
  EditText t = text_with("a\xC3\xA9z", 2, 99);  // 2 is inside é
  EXPECT_EQ(t.anchor(), 1u);
  EXPECT_EQ(t.caret(), 4u);
  EXPECT_EQ(t.selected(), "\xC3\xA9z");
}

TEST(EditText, BackspaceAndDeleteRemoveWholeCharacters) {
  EditText t = text_with(
      "a\xE2\x82\xAC"
      "b",
      4, 4);
  // The euro sign fills bytes 1 to 3, so one backspace from 4 takes three bytes and leaves the
  // caret at 1.
  EXPECT_TRUE(t.erase_backward());
  EXPECT_EQ(t.text(), "ab");
  EXPECT_EQ(t.caret(), 1u);
  t = text_with(
      "a\xE2\x82\xAC"
      "b",
      1, 1);
  EXPECT_TRUE(t.erase_forward());
  EXPECT_EQ(t.text(), "ab");
  t = text_with("ab", 0, 0);
  EXPECT_FALSE(t.erase_backward());
  EXPECT_EQ(t.text(), "ab");
}

TEST(EditText, ArrowsCollapseASelectionToItsEdgeAndShiftExtendsIt) {
  EditText t = text_with("hello world", 2, 7);
  // Left goes to the selection's edge at 2, not one character back from the caret. From there the
  // anchor stays at 2 while shift moves the caret, first to the end and then to 0.
  t.move(Motion::left, false);
  EXPECT_EQ(t.caret(), 2u);
  EXPECT_FALSE(t.has_selection());
  t.move(Motion::end, true);
  EXPECT_EQ(t.selected(), "llo world");
  t.move(Motion::home, true);
  EXPECT_EQ(t.selected(), "he");
  t.move(Motion::word_right, false);
  EXPECT_EQ(t.caret(), 6u);
  t.move(Motion::word_left, false);
  EXPECT_EQ(t.caret(), 0u);
}

TEST(EditText, AWordIsARunOfNonBlanksOrOfBlanks) {
  EditText t = text_with("run  game.exe now", 0, 0);
  // Pairs are the start and the position just past the run; a position beyond the text gives the
  // last run.
  EXPECT_EQ(t.word_at(7), (std::pair<std::size_t, std::size_t>{5, 13}));
  EXPECT_EQ(t.word_at(3), (std::pair<std::size_t, std::size_t>{3, 5}));
  EXPECT_EQ(t.word_at(99), (std::pair<std::size_t, std::size_t>{14, 17}));
}

TEST(EditText, TheLongestFittingStartEndsOnACharacterBoundary) {
  const std::string line =
      "ab\xE2\x82\xAC\xE2\x82\xAC"
      "cd";  // a b euro euro c d
  // Each room from 0 to 10 bytes is tried, so some fall inside a euro sign: room 4 must give 2,
  // the boundary before it.
  for (std::size_t room = 0; room <= line.size(); ++room) {
    int asked = 0;
    const std::size_t got = longest_fitting_start(line, [&](std::size_t bytes) {
      ++asked;
      return bytes <= room;
    });
    const std::size_t boundaries[] = {0, 1, 2, 5, 8, 9, 10};
    std::size_t expected = 0;
    for (std::size_t b : boundaries)
      expected = b <= room ? b : expected;
    EXPECT_EQ(got, expected) << "room " << room;
    // Five questions for seven boundaries: the search has to narrow the range rather than try them
    // one after another.
    EXPECT_LE(asked, 5) << "room " << room;
  }
}

}  // namespace
}  // namespace platform::controls
