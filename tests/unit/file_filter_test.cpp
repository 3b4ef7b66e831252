/*
 * Checks how a file dialog's filter decides which names to show. A list of null-separated strings
 * is parsed into pairs of a name and a pattern string, that string is split at semicolons, and a
 * file name is then tried against the resulting patterns. Single patterns run from a table of
 * cases, while the list tests call the parsing steps directly and finish by joining splitting and
 * matching.
 */
#include "commdlg/file_filter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace platform::commdlg {
namespace {

struct MatchCase {
  const char* name;
  const char* pattern;
  bool matches;
};
// The test library finds this through the namespace of MatchCase, so the two must stay together.
void PrintTo(const MatchCase& c, std::ostream* os) {
  *os << c.name << " ~ " << c.pattern;
}

class PatternMatching : public testing::TestWithParam<MatchCase> {};

TEST_P(PatternMatching, MatchesAsTheOldFileDialogsDid) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(matches_pattern(c.name, c.pattern), c.matches) << c.name << " against " << c.pattern;
}

// "*.*" also takes a name without a dot, and "?" takes one character, not one byte: "é" is two
// bytes in UTF-8. For "abcabd" against "*abd" the star must retry: "ab" fits at 0 but fails at
// "c", then "abd" fits at 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, PatternMatching,
    testing::Values(MatchCase{"game.exe", "*.exe", true}, MatchCase{"GAME.EXE", "*.exe", true},
                    MatchCase{"game.exe", "*.EXE", true}, MatchCase{"game.exe.txt", "*.exe", false},
                    MatchCase{"gameexe", "*.exe", false}, MatchCase{"readme", "*.*", true},
                    MatchCase{"a.b.c", "*.*", true}, MatchCase{"x.com", "?.com", true},
                    MatchCase{"xy.com", "?.com", false}, MatchCase{"é.com", "?.com", true},
                    MatchCase{"abcabd", "*abd", true}, MatchCase{"abc", "a*b*c*", true},
                    MatchCase{"", "*", true}, MatchCase{"setup.pif", "s*.p?f", true}));

TEST(FilterList, ReadsPairsUntilTheEmptyString) {
  // The literal's own terminator follows the last written null and so forms the empty string that
  // ends the list.
  const char list[] = "Executables\0*.exe;*.com;*.pif\0All Files\0*.*\0";
  const std::vector<FileFilter> filters = parse_filter_list(list);
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[0].name, "Executables");
  EXPECT_EQ(filters[0].patterns, "*.exe;*.com;*.pif");
  EXPECT_EQ(filters[1].name, "All Files");
  EXPECT_EQ(filters[1].patterns, "*.*");
}

TEST(FilterList, DropsANameWithoutPatterns) {
  const char list[] = "Text\0*.txt\0Orphan\0\0";
  EXPECT_EQ(parse_filter_list(list).size(), 1u);
  EXPECT_TRUE(parse_filter_list(nullptr).empty());
}

TEST(FilterList, SplitsPatternsAtSemicolonsAndDropsBlanks) {
  // Spaces around a pattern are trimmed, and the nothing between two semicolons yields no pattern.
  EXPECT_EQ(split_patterns("*.exe; *.com;;*.pif "),
            (std::vector<std::string>{"*.exe", "*.com", "*.pif"}));
  EXPECT_TRUE(matches_any("run.COM", split_patterns("*.exe;*.com")));
  EXPECT_FALSE(matches_any("run.bat", split_patterns("*.exe;*.com")));
}

}  // namespace
}  // namespace platform::commdlg
