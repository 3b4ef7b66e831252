// Reading a stored value as a 16-bit integer, and cutting text at a UTF-8 boundary.
#include <gtest/gtest.h>

#include <string>

#include "kernel/profile_value.h"

using win16::profile::leading_integer;
using win16::profile::utf8_cut_length;

namespace {

struct IntegerCase {
  const char* stored;
  unsigned expected;
};

class LeadingInteger : public testing::TestWithParam<IntegerCase> {};

TEST_P(LeadingInteger, ReadsTheClassicWay) {
  EXPECT_EQ(leading_integer(GetParam().stored), GetParam().expected) << GetParam().stored;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeadingInteger,
    testing::Values(IntegerCase{"0", 0}, IntegerCase{"1", 1}, IntegerCase{"2", 2},
                    IntegerCase{"300", 300}, IntegerCase{"007", 7}, IntegerCase{"12abc", 12},
                    IntegerCase{"12 34", 12}, IntegerCase{"yes", 0}, IntegerCase{"", 0},
                    IntegerCase{"x1", 0}, IntegerCase{"0x10", 0}, IntegerCase{"  42", 42},
                    IntegerCase{"\t 42", 42}, IntegerCase{"+5", 5}, IntegerCase{"-1", 65535},
                    IntegerCase{"-0", 0}, IntegerCase{"-65536", 0}, IntegerCase{"--1", 0},
                    IntegerCase{"+-1", 0}, IntegerCase{"- 1", 0}, IntegerCase{"65535", 65535},
                    IntegerCase{"65536", 0}, IntegerCase{"70000", 4464}, IntegerCase{"1.5", 1}));

TEST(LeadingInteger, HugeNumberWrapsLikeItsLow16Bits) {
  // 10^23 - 1 modulo 65536, worked out digit by digit.
  unsigned expected = 0;
  for (int i = 0; i < 23; ++i) {
    expected = (expected * 10 + 9) % 65536;
  }
  EXPECT_EQ(leading_integer("99999999999999999999999"), expected);
}

struct CutCase {
  const char* name;
  std::string text;
  std::size_t limit;
  std::size_t expected;
};

void PrintTo(const CutCase& c, std::ostream* os) {
  *os << c.name;
}
void PrintTo(const IntegerCase& c, std::ostream* os) {
  *os << '"' << c.stored << '"';
}

std::string PrintCutCase(const testing::TestParamInfo<CutCase>& info) {
  return info.param.name;
}

class Utf8Cut : public testing::TestWithParam<CutCase> {};

TEST_P(Utf8Cut, NeverEndsInsideASequence) {
  EXPECT_EQ(utf8_cut_length(GetParam().text, GetParam().limit), GetParam().expected);
}

// "é" is C3 A9, "€" is E2 82 AC, "😀" is F0 9F 98 80.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Cut,
    testing::Values(CutCase{"ShortTextWhole", "abc", 10, 3}, CutCase{"ExactFit", "abc", 3, 3},
                    CutCase{"AsciiCut", "abcdef", 4, 4}, CutCase{"ZeroLimit", "abc", 0, 0},
                    CutCase{"BeforeTwoByte", "ab\xC3\xA9", 3, 2},
                    CutCase{"AfterTwoByte", "ab\xC3\xA9z", 4, 4},
                    CutCase{"InsideThreeByteAfterOne", "a\xE2\x82\xAC", 2, 1},
                    CutCase{"InsideThreeByteAfterTwo", "a\xE2\x82\xAC", 3, 1},
                    CutCase{"AfterThreeByte", "a\xE2\x82\xAC!", 4, 4},
                    CutCase{"InsideFourByte", "\xF0\x9F\x98\x80", 3, 0},
                    CutCase{"AfterFourByte", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 4, 4},
                    CutCase{"StrayContinuationCutAsBytes", "a\x80\x80\x80\x80\x80", 3, 3},
                    CutCase{"OverlongRunOfContinuations", "\x80\x80\x80\x80\x80", 4, 4},
                    CutCase{"LeadByteAlone", "ab\xC3z", 3, 3}),
    PrintCutCase);

}  // namespace
