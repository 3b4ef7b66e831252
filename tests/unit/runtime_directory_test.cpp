// Where the user's processes meet: each place that cannot be used is said in one line and the
// next one in the order is taken, so messages between processes keep working.
#include "kernel/runtime_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "kernel/atom_table.h"
#include "probe/process_fixture.h"
#include "user/message_port.h"

namespace {

using platform::MessagePort;
using process_test::ScopedEnv;
using process_test::TempDir;

// Each test arranges the candidate places, then compares both the directory chosen and the exact
// text written to standard error. The order under test is XDG_RUNTIME_DIR, then /tmp, then the
// cache directory.
class RuntimeDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Where the system does not permit a private /tmp the test is skipped; where it does but
    // taking one failed, the test fails. Running on in either case would touch the real /tmp.
    if (!tmp_.permitted) {
      GTEST_SKIP() << tmp_.failure;
    }
    ASSERT_TRUE(tmp_.taken) << "no /tmp of its own: " << tmp_.failure;
  }

  std::string tmp_place() const { return "/tmp/win16-" + std::to_string(getuid()); }
  std::string cache_place() const { return cache_ / "win16"; }

  // The place chosen, with the lines said on the way.
  std::pair<std::optional<std::string>, std::string> choose() {
    ::testing::internal::CaptureStderr();
    std::optional<std::string> chosen = platform::runtime_directory();
    return {chosen, ::testing::internal::GetCapturedStderr()};
  }

  // Every test runs with a /tmp of its own, so /tmp/win16-<uid> is the test's.
  process_test::PrivateTmp tmp_ = process_test::take_private_tmp();
  TempDir runtime_;
  TempDir cache_;
  // Members are built in the order they are declared, so both directories exist before their paths
  // go into the environment. Destruction runs the other way, and the directories outlast the
  // variables that name them.
  ScopedEnv xdg_{"XDG_RUNTIME_DIR", runtime_.path()};
  ScopedEnv cache_home_{"XDG_CACHE_HOME", cache_.path()};
};

// A umask of 0 removes nothing from the mode given to mkdir, so 0700 has to be what the code asks
// for. The umask is process-wide and is set to 022 straight after the call.
TEST_F(RuntimeDirectoryTest, TheFirstPlaceIsMadePrivateAndNothingIsSaid) {
  ::umask(0);
  auto [chosen, said] = choose();
  ::umask(022);
  EXPECT_EQ(chosen, runtime_ / "win16");
  EXPECT_EQ(said, "");
  // lstat does not follow a link, so this is the mode of the entry itself. The mask 07777 takes in
  // the set-id and sticky bits as well, which must be clear.
  struct stat status {};
  ASSERT_EQ(lstat((runtime_ / "win16").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0700u) << "whatever the umask";
}

// `make` puts the unfit entry at the place, and `reason` is the text expected between the place's
// name and "; trying".
struct UnusableCase {
  const char* what;
  std::function<void(const std::string& place)> make;
  const char* reason;
};

TEST_F(RuntimeDirectoryTest, AnUnusableFirstPlaceIsSaidOnceAndTheNextIsUsed) {
  const UnusableCase cases[] = {
      {"open to others",
       [](const std::string& place) {
         mkdir(place.c_str(), 0755);
         // The umask cuts the mode given to mkdir but not the one given to chmod, so the message
         // can be compared with exactly 0755.
         chmod(place.c_str(), 0755);
       },
       "has mode 0755, not 0700"},
      {"a symbolic link",
       [&](const std::string& place) {
         std::string real = runtime_ / "real";
         mkdir(real.c_str(), 0700);
         // The link leads to a directory of mode 0700 that would do by itself, so the link alone
         // is the ground for refusal.
         ASSERT_EQ(symlink(real.c_str(), place.c_str()), 0);
       },
       "is a symbolic link"},
      {"a file", [](const std::string& place) { process_test::write_file(place, "", 0700); },
       "is not a directory"},
      {"another user's",
       [](const std::string& place) {
         mkdir(place.c_str(), 0700);
         // Giving a directory away takes root's rights, and the expected "not 0" likewise holds
         // only when the tests run as user 0.
         ASSERT_EQ(chown(place.c_str(), 12345, 12345), 0);
       },
       "belongs to user 12345, not 0"},
  };
  for (const UnusableCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string place = runtime_ / "win16";
    // Removing the place removes a symbolic link but not what it leads to, so the directory "real"
    // is cleared separately.
    std::filesystem::remove_all(runtime_ / "real");
    std::filesystem::remove_all(place);
    c.make(place);
    auto [chosen, said] = choose();
    EXPECT_EQ(chosen, tmp_place());
    EXPECT_EQ(said, "unit_tests: cannot use " + place + ": " + c.reason + "; trying " +
                        tmp_place() + "\n");
    // The same entry is met and refused again, this time without a word. In the next case the
    // reason is different, so a line is expected once more.
    EXPECT_EQ(choose().second, "") << "said once";
    // The fallback must serve and not just be named: the atom table's file lies in it, and a
    // message this process posts to itself there is delivered once.
    EXPECT_EQ(platform::shared_atom_table_file(), tmp_place() + "/registered-messages");
    auto port = MessagePort::open();
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(platform::post_to_process(getpid(), {0xFFFF, 0xC000, 33, 0}), 1);
    EXPECT_EQ(port->receive().size(), 1u);
  }
}

TEST_F(RuntimeDirectoryTest, ARuntimeDirectoryThatCannotHoldThePlaceIsPassedOver) {
  // The subtraction leaves room for the separator. If the temporary path has 20 characters, the
  // name gets 79, and 20 + 1 + 79 = 100. Adding "/win16" makes the 106 bytes that the message
  // reports.
  const std::string long_name(100 - runtime_.path().size() - 1, 'r');
  const std::string hundred = runtime_ / long_name;  // 100 characters
  ASSERT_EQ(mkdir(hundred.c_str(), 0700), 0);
  struct Case {
    std::string variable;
    std::string reason_start;
  } cases[] = {
      {"/proc", "cannot be made: "},
      {runtime_ / "missing", "cannot be made: No such file or directory"},
      {hundred, "too long for a socket's address (106 bytes, at most 92)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable);
    // This hides the fixture's value for the length of one case.
    ScopedEnv xdg("XDG_RUNTIME_DIR", c.variable);
    auto [chosen, said] = choose();
    EXPECT_EQ(chosen, tmp_place());
    // rfind with position 0 can match only at the start, so this is a prefix test. The rest of the
    // line is left open because for /proc it holds the system's own error text.
    EXPECT_EQ(said.rfind("unit_tests: cannot use " + c.variable + "/win16: " + c.reason_start, 0),
              0u)
        << said;
    EXPECT_NE(said.find("; trying " + tmp_place() + "\n"), std::string::npos) << said;
  }
}

TEST_F(RuntimeDirectoryTest, ASquattedTmpPlaceGivesWayToTheCacheDirectory) {
  // With the variable unset there is no runtime place to refuse, so the one in /tmp comes first
  // and no line is said about another.
  ScopedEnv no_runtime("XDG_RUNTIME_DIR", std::nullopt);
  ASSERT_EQ(mkdir(tmp_place().c_str(), 0700), 0);
  ASSERT_EQ(chown(tmp_place().c_str(), 12345, 12345), 0);  // made beforehand by another user
  std::filesystem::remove_all(cache_.path());              // the cache directory is missing too
  auto [chosen, said] = choose();
  EXPECT_EQ(chosen, cache_place());
  EXPECT_EQ(said, "unit_tests: cannot use " + tmp_place() +
                      ": belongs to user 12345, not 0; trying " + cache_place() + "\n");
  struct stat status {};
  ASSERT_EQ(lstat(cache_.path().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0700u) << "a missing cache directory is made private";

  // Without XDG_CACHE_HOME the cache directory is ~/.cache.
  TempDir home;
  ScopedEnv home_env("HOME", home.path());
  ScopedEnv no_cache("XDG_CACHE_HOME", std::nullopt);
  // The place in /tmp still belongs to the other user, so the choice falls through to the cache
  // again, now derived from HOME. Neither .cache nor win16 exists there beforehand.
  EXPECT_EQ(choose().first, home / ".cache/win16");
}

TEST_F(RuntimeDirectoryTest, WhenNoPlaceIsLeftTheLastLineSaysSo) {
  ScopedEnv no_runtime("XDG_RUNTIME_DIR", std::nullopt);
  // Plain files stand at both remaining places. Each gets its own line, and the last one ends with
  // the closing words instead of a next place to try.
  process_test::write_file(tmp_place(), "", 0600);
  process_test::write_file(cache_place(), "", 0600);
  auto [chosen, said] = choose();
  EXPECT_EQ(chosen, std::nullopt);
  EXPECT_EQ(said, "unit_tests: cannot use " + tmp_place() + ": is not a directory; trying " +
                      cache_place() + "\nunit_tests: cannot use " + cache_place() +
                      ": is not a directory; no place is left for messages between programs\n");
  std::string error;
  EXPECT_EQ(MessagePort::open(&error), nullptr);
  EXPECT_EQ(error, "no runtime directory can be used");
}

// Something that is not a socket at the port's own name stays; the port takes another name in
// the same place, which every sender still finds (they send to every "*.sock" there).
TEST_F(RuntimeDirectoryTest, AForeignEntryAtThePortsNameIsLeftAndAnotherNameTaken) {
  const std::string own = runtime_ / ("win16/" + std::to_string(getpid()) + ".sock");
  // This call makes the win16 directory, which the mkdir on the next line needs as its parent.
  ASSERT_TRUE(platform::runtime_directory());
  ASSERT_EQ(mkdir(own.c_str(), 0700), 0);
  ::testing::internal::CaptureStderr();
  auto port = MessagePort::open();
  std::string said = ::testing::internal::GetCapturedStderr();
  ASSERT_NE(port, nullptr);
  const std::string other = runtime_ / ("win16/" + std::to_string(getpid()) + "-1.sock");
  EXPECT_EQ(said,
            "unit_tests: " + own + " is not a socket and stays; listening on " + other + "\n");
  EXPECT_TRUE(std::filesystem::is_directory(own));
  EXPECT_EQ(platform::broadcast_to_processes({0xFFFF, 0xC000, 33, 0}, true), 1);
  EXPECT_EQ(platform::post_to_process(getpid(), {0xFFFF, 0xC000, 33, 0}), 1);
  // One message came by the broadcast and one by the direct post. Both reached the port under its
  // "-1" name, although the directory still holds the name that the process number alone would
  // give.
  EXPECT_EQ(port->receive().size(), 2u);
  port.reset();
  EXPECT_FALSE(std::filesystem::exists(other)) << "the port's name goes with it";
}

}  // namespace
