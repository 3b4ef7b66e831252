// The texts of startup-notification messages and the IDs of new launches.
// gtest first: Xlib's headers define macros (None, Bool) that its own names would collide with.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "display/x11/connection.h"
#include "display/x11/startup_notification.h"

namespace platform::x11 {
namespace {

TEST(StartupMessage, NumbersStandBareAndEveryOtherValueIsQuoted) {
  const struct {
    std::vector<StartupKey> keys;
    const char* text;
  } cases[] = {
      {{{"ID", "shell-1_TIME42"}, {"SCREEN", "0"}}, R"(new: ID="shell-1_TIME42" SCREEN=0)"},
      {{{"NAME", "two words"}}, R"(new: NAME="two words")"},
      {{{"NAME", R"(say "hi" \o/)"}}, R"(new: NAME="say \"hi\" \\o/")"},
      {{{"NAME", ""}}, R"(new: NAME="")"},
      {{{"DESKTOP", "-1"}}, R"(new: DESKTOP="-1")"},
      {{}, "new:"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(startup_message("new", c.keys), c.text);
  }
}

TEST(NewStartupId, NamesTheProgramProcessSequenceHostAndTheLaunchingInputsTime) {
  const std::string host = host_name();
  const std::string process = std::to_string(getpid());
  EXPECT_EQ(new_startup_id("riveroduzu", 3, 123456),
            "riveroduzu-" + process + "-3-" + host + "_TIME123456");
  EXPECT_NE(new_startup_id("riveroduzu", 3, 1), new_startup_id("riveroduzu", 4, 1));
}

TEST(NewStartupId, WithoutAnInputTimeThereIsNoTimePart) {
  EXPECT_EQ(new_startup_id("riveroduzu", 1, CurrentTime).find("_TIME"), std::string::npos);
}

}  // namespace
}  // namespace platform::x11
