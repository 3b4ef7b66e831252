// The environment a started program gets when no copy was kept at the start (a program run
// without the platform's start-up, as these tests are): the present one, less the variables of
// this program's own start. The kept copy is checked from outside by the end-to-end tests.
#include "kernel/entry_environment.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "probe/process_fixture.h"

extern char** environ;

namespace {

using process_test::ScopedEnv;

bool holds(const std::vector<std::string>& entries, const std::string& entry) {
  return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

TEST(EntryEnvironment, TheStartVariablesAreLeftOutAndEverythingElsePassed) {
  ScopedEnv startup("DESKTOP_STARTUP_ID", "launcher-1_TIME2");
  ScopedEnv token("XDG_ACTIVATION_TOKEN", "token");
  ScopedEnv alike("DESKTOP_STARTUP_ID_SAVED", "kept");
  ScopedEnv odd("ODD_VALUE", "a=b c");
  ScopedEnv empty("EMPTY_VALUE", "");
  std::vector<std::string> entries = platform::child_environment();
  EXPECT_FALSE(std::any_of(entries.begin(), entries.end(), [](const std::string& entry) {
    return entry.starts_with("DESKTOP_STARTUP_ID=") || entry.starts_with("XDG_ACTIVATION_TOKEN=");
  }));
  EXPECT_TRUE(holds(entries, "DESKTOP_STARTUP_ID_SAVED=kept"));
  EXPECT_TRUE(holds(entries, "ODD_VALUE=a=b c"));
  EXPECT_TRUE(holds(entries, "EMPTY_VALUE="));
  std::size_t present = 0;
  while (environ[present] != nullptr) {
    ++present;
  }
  EXPECT_EQ(entries.size(), present - 2);
}

}  // namespace
