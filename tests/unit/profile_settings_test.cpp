// The shell's settings table against the profile functions: the file, sections and defaults the
// shell and the target application rely on.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "settings/settings.h"
#include "unit/profile_test_home.h"

namespace {

// Runs the shell's settings constants through the private-profile functions inside
// ProfileTestHome, which points XDG_CONFIG_HOME at a fresh folder, so a test starts without a
// settings file and leaves the user's own alone. The tests move from a missing file, where the
// defaults come back, to a key written through one section constant and read through another, and
// then to the recent list, written through one file constant and read through the other.
class ShellSettings : public ProfileTestHome {};

TEST_F(ShellSettings, WithoutAFileEveryKeyGivesItsDefault) {
  EXPECT_EQ(GetPrivateProfileInt(INI_SECTION_PREFERENCES, INI_KEY_3D_CONTROLS,
                                 INI_DEFAULT_3D_CONTROLS, INI_FILE),
            1u);
  EXPECT_EQ(GetPrivateProfileInt(INI_SECTION_PREFERENCES, INI_KEY_QUICK_LAUNCH,
                                 INI_DEFAULT_QUICK_LAUNCH, INI_FILE),
            1u);
  EXPECT_EQ(GetPrivateProfileInt(INI_SECTION_DIMENSIONS, INI_KEY_STARTUP_SIZE_X,
                                 INI_DEFAULT_STARTUP_SIZE_X, INI_FILE),
            300u);
  EXPECT_EQ(GetPrivateProfileInt(INI_SECTION_DIMENSIONS, INI_KEY_STARTUP_SIZE_Y,
                                 INI_DEFAULT_STARTUP_SIZE_Y, INI_FILE),
            200u);
  EXPECT_EQ(GetPrivateProfileInt(INI_SECTION_MOUSETYPE_READ, INI_KEY_THREE_BUTTON_MOUSE,
                                 INI_DEFAULT_THREE_BUTTON_MOUSE, INI_FILE),
            1u);
  EXPECT_EQ(GetPrivateProfileInt(INI_SECTION_RIGHT_BUTTON, INI_KEY_MAXIMIZE, INI_DEFAULT_MAXIMIZE,
                                 INI_FILE),
            1u);
}

TEST_F(ShellSettings, MouseTypeAsWrittenIsMousetypeAsRead) {
  // The value is "0" because the default is 1: a read that missed the section would fall back to 1
  // and fail.
  ASSERT_TRUE(WritePrivateProfileString(INI_SECTION_MOUSETYPE_WRITE, INI_KEY_THREE_BUTTON_MOUSE,
                                        "0", INI_FILE));
  EXPECT_EQ(GetPrivateProfileInt(INI_SECTION_MOUSETYPE_READ, INI_KEY_THREE_BUTTON_MOUSE,
                                 INI_DEFAULT_THREE_BUTTON_MOUSE, INI_FILE),
            0u);
  ASSERT_TRUE(WritePrivateProfileString(INI_SECTION_MOUSETYPE_WRITE, INI_KEY_THREE_BUTTON_MOUSE,
                                        "1", INI_FILE));
  // Comparing whole bytes shows that the second write replaced the first: one header and one key
  // line, with no duplicate.
  EXPECT_EQ(read_bytes(in_home(INI_FILE)), "[MouseType]\nThreeButtonMouse=1\n");
}

TEST_F(ShellSettings, TheRecentListReachesTheSameFileAndBlanksReadAsPresent) {
  char key[16];
  for (int i = 0; i < INI_MRU_COUNT; ++i) {
    std::snprintf(key, sizeof key, INI_KEY_MRU_FORMAT, i);
    // Entries hold their own key as value, so a read shows which entry answered; entry 5 is stored
    // blank.
    ASSERT_TRUE(WritePrivateProfileString(INI_SECTION_MRU, key, i == 5 ? "" : key, INI_FILE_MRU));
  }
  EXPECT_EQ(std::string(key), "Cmd19");
  char value[INI_VALUE_SIZE];
  GetPrivateProfileString(INI_SECTION_MRU, "Cmd5", INI_DEFAULT_MRU_AT_CLOSE, value, sizeof value,
                          INI_FILE);
  // A key stored with a blank value counts as present, so the default is not used.
  EXPECT_STREQ(value, "");
  std::snprintf(key, sizeof key, INI_KEY_MRU_FORMAT, INI_MRU_BLANK_INDEX);
  GetPrivateProfileString(INI_SECTION_MRU, key, INI_DEFAULT_MRU_AT_CLOSE, value, sizeof value,
                          INI_FILE);
  // The loop stored key names and one blank, so "*" can come only from the default: this index was
  // not written.
  EXPECT_STREQ(value, "*");
  GetPrivateProfileString(INI_SECTION_MRU, "Cmd10", INI_DEFAULT_MRU_AT_START, value, sizeof value,
                          INI_FILE);
  EXPECT_STREQ(value, "Cmd10");
}

}  // namespace
