// Reading a stored value as a 16-bit integer.
#include <gtest/gtest.h>

#include <string>

#include "kernel/profile_value.h"

using win16::profile::leading_integer;

namespace {

// Checks leading_integer against a table of stored strings: leading blanks and tabs are skipped,
// one sign is taken, digits are read up to the first other character, and the result is kept
// modulo 65536. A separate test covers a number too long for a 64-bit integer.
struct IntegerCase {
  const char* stored;
  unsigned expected;
};

class LeadingInteger : public testing::TestWithParam<IntegerCase> {};

TEST_P(LeadingInteger, ReadsTheClassicWay) {
  EXPECT_EQ(leading_integer(GetParam().stored), GetParam().expected) << GetParam().stored;
}

// Negative values wrap in 16 bits, so "-1" gives 65535, and 70000 gives 70000 - 65536 = 4464. A
// sign counts only directly before a digit, so "- 1" and "--1" give 0.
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
    // Reducing at each step leaves the final remainder unchanged and keeps the product below
    // 655360, so it cannot overflow.
    expected = (expected * 10 + 9) % 65536;
  }
  EXPECT_EQ(leading_integer("99999999999999999999999"), expected);
}

void PrintTo(const IntegerCase& c, std::ostream* os) {
  *os << '"' << c.stored << '"';
}

}  // namespace
