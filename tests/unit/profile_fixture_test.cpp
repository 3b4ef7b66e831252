// Damaged and unusual settings files, one fixture per fault: what a read finds in each, and the
// exact file that a write leaves (the ".after.ini" beside it).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/kernel.h"
#include "unit/profile_test_home.h"

namespace fs = std::filesystem;

namespace {

// Runs stored settings files through the profile API and compares the result byte for byte. A case
// names a pair of files found beside this source through __FILE__, so the source tree must be
// there when the tests run. The first file is copied into the test's home, one key is read,
// another write follows, and the result is compared with the second file. Two further tests build
// their input in code: very long lines and an empty file.
fs::path fixture_path(const std::string& name) {
  return fs::path(__FILE__).parent_path() / "fixtures" / "profile" / name;
}

struct FixtureCase {
  // The base name of the pair: "crlf" stands for crlf.ini and crlf.after.ini.
  const char* fixture;
  const char* readSection;
  const char* readKey;
  const char* expectedRead;  // nullptr: the key reads as absent
  const char* writeSection;
  const char* writeKey;
  const char* writeValue;
};

void PrintTo(const FixtureCase& c, std::ostream* os) {
  *os << c.fixture;
}

// Underscores are replaced because GoogleTest reserves them in test names: "nul_bytes" becomes
// "nulXbytes".
std::string PrintFixtureCase(const testing::TestParamInfo<FixtureCase>& info) {
  std::string name = info.param.fixture;
  for (char& c : name) {
    if (c == '_') {
      c = 'X';
    }
  }
  return name;
}

// ProfileTestHome already brings in testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class ProfileFixture : public ProfileTestHome, public testing::WithParamInterface<FixtureCase> {};

TEST_P(ProfileFixture, ReadsAndWritesAsExpected) {
  const FixtureCase& c = GetParam();
  std::string fixture = std::string(c.fixture) + ".ini";
  std::optional<std::string> before = read_bytes(fixture_path(fixture));
  std::optional<std::string> expectedAfter =
      read_bytes(fixture_path(std::string(c.fixture) + ".after.ini"));
  ASSERT_TRUE(before && expectedAfter) << "missing fixture " << c.fixture;
  // The write below goes to this copy, so the stored fixture stays unchanged for the next run.
  put_bytes(in_home("nebbo.ini"), *before);

  char buffer[260];
  // The default "<absent>" tells a missing key from one whose value is empty, which would give "".
  GetPrivateProfileString(c.readSection, c.readKey, "<absent>", buffer, sizeof buffer, "nebbo.ini");
  EXPECT_STREQ(buffer, c.expectedRead != nullptr ? c.expectedRead : "<absent>");

  ASSERT_TRUE(WritePrivateProfileString(c.writeSection, c.writeKey, c.writeValue, "nebbo.ini"));
  EXPECT_EQ(read_bytes(in_home("nebbo.ini")), *expectedAfter);
  GetPrivateProfileString(c.writeSection, c.writeKey, "<absent>", buffer, sizeof buffer,
                          "nebbo.ini");
  EXPECT_STREQ(buffer, c.writeValue);
}

// Some reads use another case than the write, such as "mrucommands" with "CMD0". In the binary
// case the key reads as absent, and the write must still store it.
const FixtureCase kFixtures[] = {
    {"bad_section", "Preferences", "3DControls", "0", "Preferences", "3DControls", "1"},
    {"nul_bytes", "A", "x", "1", "A", "k", "new"},
    {"no_final_newline", "Dimensions", "StartupSizeY", "480", "MouseType", "ThreeButtonMouse", "0"},
    {"crlf", "MRUCommands", "Cmd0", "game.exe", "MRUCommands", "Cmd1", "other.exe"},
    {"duplicates", "mrucommands", "CMD0", "first", "MRUCommands", "Cmd1", "written"},
    {"blanks_and_quotes", "Preferences", "QuickLaunch", "  spaced  ", "Preferences", "QuickLaunch",
     "0"},
    {"binary", "Preferences", "3DControls", nullptr, "Preferences", "3DControls", "0"},
    {"bare_cr", "MRUCommands", "Cmd0", "game.exe", "MRUCommands", "Cmd1", "other.exe"},
};

INSTANTIATE_TEST_SUITE_P(Files, ProfileFixture, testing::ValuesIn(kFixtures), PrintFixtureCase);

class ProfileDamagedFile : public ProfileTestHome {};

TEST_F(ProfileDamagedFile, VeryLongLinesAreKeptWhole) {
  // Two lines of over a million bytes, one a key and one without "=", stand before k, so a reader
  // with a fixed line buffer would cut or misplace what follows.
  std::string longValue(1 << 20, 'L');
  std::string before = "[A]\nlong=" + longValue + "\n" + std::string(1 << 20, 'x') + "\nk=1\n";
  put_bytes(in_home("nebbo.ini"), before);
  char buffer[260];
  // The value is cut to the buffer: 260 bytes less the terminating NUL leave 259.
  EXPECT_EQ(GetPrivateProfileString("A", "long", "", buffer, sizeof buffer, "nebbo.ini"), 259);
  EXPECT_EQ(GetPrivateProfileInt("A", "k", 0, "nebbo.ini"), 1u);
  ASSERT_TRUE(WritePrivateProfileString("A", "k", "2", "nebbo.ini"));
  std::string expected = before;
  // The text ends in "1" and a newline, so the second byte from the end is the value of k, the one
  // byte that may change.
  expected[expected.size() - 2] = '2';
  EXPECT_EQ(read_bytes(in_home("nebbo.ini")), expected);
}

TEST_F(ProfileDamagedFile, AnEmptyFileGetsItsFirstSection) {
  put_bytes(in_home("nebbo.ini"), "");
  EXPECT_EQ(GetPrivateProfileInt("Preferences", "QuickLaunch", 1, "nebbo.ini"), 1u);
  ASSERT_TRUE(WritePrivateProfileString("Preferences", "QuickLaunch", "0", "nebbo.ini"));
  EXPECT_EQ(read_bytes(in_home("nebbo.ini")), "[Preferences]\nQuickLaunch=0\n");
}

}  // namespace
