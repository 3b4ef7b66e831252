// UTF-8: decoding with replacement, encoding, checking, and cuts that never split a character.
#include <gtest/gtest.h>

#include <string>

#include "base/utf8.h"

namespace platform::utf8 {
namespace {

// Drives the UTF-8 helpers with sound and broken byte strings: tables for decoding and cutting,
// fixed offsets for the boundary functions. In the decoding rows a malformed byte becomes one
// U+FFFD and moves the position by one, so damaged text still gets read to its end. Cuts and
// boundaries step back to the start of a real sequence but treat stray bytes as units of their
// own.
struct DecodeCase {
  const char* name;
  std::string bytes;
  std::u32string expected;
  bool valid;
};

class Utf8Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decoding, DecodesOrReplacesEachByte) {
  const DecodeCase& c = GetParam();
  std::u32string out;
  // The loop has no step of its own: decode advances pos. The assertions below stop the test if it
  // stands still, which would loop forever, or runs past the end.
  for (std::size_t pos = 0; pos < c.bytes.size();) {
    const std::size_t before = pos;
    out.push_back(decode(c.bytes, pos));
    ASSERT_GT(pos, before);
    ASSERT_LE(pos, c.bytes.size());
  }
  EXPECT_EQ(out, c.expected) << c.name;
  // Validity is checked apart from the output, because a genuine U+FFFD in the input decodes to
  // the same character as an error but is valid.
  EXPECT_EQ(is_valid(c.bytes), c.valid) << c.name;
}

// C0 AF is an overlong "/", ED A0 80 would be the surrogate D800, and F4 90 80 80 would be
// 0x110000, one past the last code point. The stray continuation is written as two literals
// because "\x80a" would read the a as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decoding,
    ::testing::Values(DecodeCase{"ascii", "Ab", U"Ab", true},
                      DecodeCase{"two bytes", "\xc3\xa9", U"\u00e9", true},
                      DecodeCase{"three bytes", "\xe2\x82\xac", U"\u20ac", true},
                      DecodeCase{"four bytes", "\xf0\x9f\x98\x80", U"\U0001F600", true},
                      DecodeCase{"a replacement character", "\xef\xbf\xbd", U"\uFFFD", true},
                      DecodeCase{"stray continuation",
                                 "\x80"
                                 "a",
                                 U"\uFFFDa", false},
                      DecodeCase{"cut short", "a\xe2\x82", U"a\uFFFD\uFFFD", false},
                      DecodeCase{"overlong", "\xc0\xaf", U"\uFFFD\uFFFD", false},
                      DecodeCase{"surrogate", "\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD", false},
                      DecodeCase{"beyond unicode", "\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD",
                                 false},
                      DecodeCase{"bad lead", "\xff", U"\uFFFD", false}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so blanks are
      // replaced.
      std::string n = info.param.name;
      for (char& ch : n) {
        ch = ch == ' ' ? '_' : ch;
      }
      return n;
    });

TEST(Utf8Encoding, EncodesCodePointsAndRefusesSurrogates) {
  EXPECT_EQ(encode(U'A'), "A");
  EXPECT_EQ(encode(0xE9), "\xC3\xA9");
  EXPECT_EQ(encode(0x20AC), "\xE2\x82\xAC");
  EXPECT_EQ(encode(0x1F600), "\xF0\x9F\x98\x80");
  // A surrogate and the first value past 0x10FFFF both give an empty string, not a replacement
  // character.
  EXPECT_EQ(encode(0xD800), "");
  EXPECT_EQ(encode(0x110000), "");
}

TEST(Utf8Boundaries, NeverSplitASequence) {
  const std::string text = "a\xc3\xa9\xe2\x82\xac";  // a, e-acute (2 bytes), euro (3 bytes)
  // The arrays are indexed by offset 0 to 6; characters start at 0, 1 and 3. Offset 4, inside the
  // euro sign, goes back to 3 and forward to 6. At the ends the functions stay put: nothing comes
  // before 0 or after 6.
  const std::size_t at_or_before[] = {0, 1, 1, 3, 3, 3, 6};
  const std::size_t next[] = {1, 3, 3, 6, 6, 6, 6};
  const std::size_t previous[] = {0, 0, 1, 1, 3, 3, 3};
  for (std::size_t offset = 0; offset <= text.size(); ++offset) {
    EXPECT_EQ(boundary_at_or_before(text, offset), at_or_before[offset]) << offset;
    EXPECT_EQ(next_boundary(text, offset), next[offset]) << offset;
    EXPECT_EQ(previous_boundary(text, offset), previous[offset]) << offset;
  }
  // An offset past the end is brought back to the text's length.
  EXPECT_EQ(boundary_at_or_before(text, 99), 6u);
  EXPECT_EQ(boundary_at_or_before("\x80\x80\x80\x80\x80", 4), 4u);  // stray bytes stand alone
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

class Utf8Cut : public testing::TestWithParam<CutCase> {};

// Limits count bytes. For "a" plus a euro sign, limit 3 would keep two of the sign's three bytes,
// so the cut falls back to 1, while limit 4 keeps it whole. A lead byte followed by "z" is no
// sequence, so "ab\xC3z" at limit 3 stays 3.
TEST_P(Utf8Cut, NeverEndsInsideASequence) {
  EXPECT_EQ(cut_length(GetParam().text, GetParam().limit), GetParam().expected);
  EXPECT_EQ(cut(GetParam().text, GetParam().limit).size(), GetParam().expected);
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
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform::utf8
