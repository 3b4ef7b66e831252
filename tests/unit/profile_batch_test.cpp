// A batch of writes reaches the file as one replacement: nothing of it before the end, all of
// it after, and nothing at all when its replacement fails at any step.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/profile_document.h"
#include "kernel/profile_faults.h"
#include "platform/extensions.h"
#include "platform/kernel.h"
#include "unit/profile_test_home.h"

namespace fs = std::filesystem;
using win16::profile::ProfileDocument;

namespace {

// Runs profile writes against a real file in the test's home directory and compares its bytes, the
// directory listing and the returned results before and after a batch ends. Most tests put this
// text in nebbo.ini, open a batch, send the five writes of write_list and end the batch with TRUE
// to commit or FALSE to drop. The expected bytes come from applying the same writes to a
// ProfileDocument. The open batch and the armed write fault outlive a call, so TearDown clears
// both.
const std::string kBefore =
    "; shared with NEBBO\n[Preferences]\nQuickLaunch=0\n[MRUCommands]\nCmd0=old0\nCmd1=old1\n"
    "Cmd2=old2\n[Dimensions]\nStartupSizeX=640\n";

class ProfileBatch : public ProfileTestHome {
 protected:
  // A failed ASSERT leaves a test early, so an armed fault or an open batch could otherwise reach
  // the next test in this process. With no batch open the second call just returns FALSE, which is
  // ignored here.
  void TearDown() override {
    win16::profile::fail_write_step_after(-1);
    EndPrivateProfileBatch("nebbo.ini", FALSE);
    ProfileTestHome::TearDown();
  }

  // The default "*" is no value used in these tests, so a missing key can't pass for a stored one.
  std::string read_string(const char* section, const char* key) {
    char buffer[260];
    GetPrivateProfileString(section, key, "*", buffer, sizeof buffer, "nebbo.ini");
    return buffer;
  }

  // The writes of a save of the list "new0".."new4" over kBefore.
  static bool write_list() {
    for (int i = 0; i < 5; ++i) {
      std::string key = "Cmd" + std::to_string(i);
      std::string value = "new" + std::to_string(i);
      // The batch is opened as "nebbo.ini" and written as "NEBBO.INI": these writes join it only
      // if file names match without regard to case.
      if (!WritePrivateProfileString("MRUCommands", key.c_str(), value.c_str(), "NEBBO.INI")) {
        return false;
      }
    }
    return true;
  }
  // Three of the keys exist in kBefore and change in place; Cmd3 and Cmd4 are new and go in after
  // Cmd2, ahead of [Dimensions].
  static std::string after_list() {
    ProfileDocument document(kBefore);
    for (int i = 0; i < 5; ++i) {
      document.set("MRUCommands", "Cmd" + std::to_string(i), "new" + std::to_string(i));
    }
    return document.bytes();
  }

  // Directory order is unspecified, hence the sort. Comparing the whole list also catches a
  // temporary file left behind.
  std::vector<std::string> listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(home())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(ProfileBatch, TheFileChangesOnlyAtTheEndAndReadsSeeTheBatch) {
  put_bytes(in_home("nebbo.ini"), kBefore);
  ASSERT_TRUE(BeginPrivateProfileBatch("nebbo.ini"));
  ASSERT_TRUE(write_list());
  EXPECT_EQ(read_string("mrucommands", "CMD4"), "new4") << "reads see the batch's writes";
  EXPECT_EQ(read_bytes(in_home("nebbo.ini")), kBefore) << "nothing reached the file yet";
  ASSERT_TRUE(EndPrivateProfileBatch("Nebbo.ini", TRUE));
  EXPECT_EQ(read_bytes(in_home("nebbo.ini")), after_list());
  EXPECT_EQ(listing(), std::vector<std::string>{"nebbo.ini"});
}

TEST_F(ProfileBatch, ADroppedBatchLeavesTheFileAndMakesNone) {
  put_bytes(in_home("nebbo.ini"), kBefore);
  ASSERT_TRUE(BeginPrivateProfileBatch("nebbo.ini"));
  ASSERT_TRUE(write_list());
  ASSERT_TRUE(EndPrivateProfileBatch("nebbo.ini", FALSE));
  EXPECT_EQ(read_bytes(in_home("nebbo.ini")), kBefore);
  EXPECT_EQ(read_string("MRUCommands", "Cmd0"), "old0");

  // Nothing is written to fresh.ini in either pass, so even a commit must leave nebbo.ini as the
  // sole file.
  for (BOOL commit : {FALSE, TRUE}) {
    ASSERT_TRUE(BeginPrivateProfileBatch("fresh.ini"));
    ASSERT_TRUE(EndPrivateProfileBatch("fresh.ini", commit));
    EXPECT_EQ(listing(), std::vector<std::string>{"nebbo.ini"}) << "an empty batch makes no file";
  }
}

TEST_F(ProfileBatch, OneBatchAtATimeAndOnlyItsOwnFile) {
  put_bytes(in_home("nebbo.ini"), kBefore);
  EXPECT_FALSE(EndPrivateProfileBatch("nebbo.ini", TRUE)) << "no batch is open";
  ASSERT_TRUE(BeginPrivateProfileBatch("nebbo.ini"));
  EXPECT_FALSE(BeginPrivateProfileBatch("other.ini"));
  // A refused end must leave the open batch alone: the TRUE commit at the end of this test depends
  // on it.
  EXPECT_FALSE(EndPrivateProfileBatch("other.ini", TRUE));
  ASSERT_TRUE(WritePrivateProfileString("A", "k", "v", "other.ini")) << "written at once";
  EXPECT_EQ(read_bytes(in_home("other.ini")), "[A]\nk=v\n");
  EXPECT_TRUE(EndPrivateProfileBatch("nebbo.ini", TRUE));
}

TEST_F(ProfileBatch, AFileThatCannotBeWrittenGivesNoBatch) {
  // A directory at the file's path blocks writing even when the tests run as root, which
  // permission bits would not.
  fs::create_directories(in_home("nebbo.ini"));
  EXPECT_FALSE(BeginPrivateProfileBatch("nebbo.ini"));
  EXPECT_FALSE(EndPrivateProfileBatch("nebbo.ini", TRUE));
}

// Another process's write waits for the batch to end, then lands on top of it: nothing of
// either is lost.
TEST_F(ProfileBatch, AnotherWriterWaitsAndLosesNothing) {
  put_bytes(in_home("nebbo.ini"), kBefore);
  ASSERT_TRUE(BeginPrivateProfileBatch("nebbo.ini"));
  ASSERT_TRUE(write_list());
  pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    // The child is another program: it drops the copy of the batch that fork gave it (the lock
    // stays with the parent) and writes the file itself.
    EndPrivateProfileBatch("nebbo.ini", FALSE);
    // _exit skips the child's copy of the test teardown and exit handlers; the exit status carries
    // the result of the write to the parent.
    _exit(WritePrivateProfileString("Dimensions", "StartupSizeY", "480", "nebbo.ini") ? 0 : 1);
  }
  usleep(50000);
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child is still running, so 0 here means its write
  // has not finished.
  EXPECT_EQ(waitpid(writer, &status, WNOHANG), 0) << "the other writer did not wait";
  ASSERT_TRUE(EndPrivateProfileBatch("nebbo.ini", TRUE));
  // This wait blocks, so it has to come after the batch ends; before that, the child would be
  // waiting for the parent and the parent for the child.
  ASSERT_EQ(waitpid(writer, &status, 0), writer);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ProfileDocument expected(after_list());
  expected.set("Dimensions", "StartupSizeY", "480");
  EXPECT_EQ(read_bytes(in_home("nebbo.ini")), expected.bytes());
}

// Every step of the replacement fails in turn, as a full disk would make it: each time the file
// holds the old list or the new one, complete, and no temporary file is left.
TEST_F(ProfileBatch, AFailureAtAnyWriteStepLeavesTheOldOrTheNewFile) {
  put_bytes(in_home("nebbo.ini"), kBefore);
  int failedOld = 0;
  int step = 0;
  // Each pass moves the fault one step later, until a save gets through. The limit of 100 turns a
  // save that keeps failing into a test failure instead of an endless loop.
  for (;; ++step) {
    ASSERT_LT(step, 100) << "the save never succeeded";
    win16::profile::fail_write_step_after(step);
    ASSERT_TRUE(BeginPrivateProfileBatch("nebbo.ini"));
    ASSERT_TRUE(write_list());
    bool written = EndPrivateProfileBatch("nebbo.ini", TRUE);
    std::optional<std::string> after = read_bytes(in_home("nebbo.ini"));
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(listing(), std::vector<std::string>{"nebbo.ini"}) << "step " << step;
    // The file still holds kBefore, so the next pass can start from it without putting it back.
    // The returned result must agree with what the file shows.
    if (*after == kBefore) {
      EXPECT_FALSE(written) << "step " << step << ": success said, nothing written";
      ++failedOld;
      continue;
    }
    ASSERT_EQ(*after, after_list()) << "step " << step << ": neither the old nor the new file";
    EXPECT_TRUE(written) << "step " << step << ": failure said, all written";
    break;
  }
  win16::profile::fail_write_step_after(-1);
  EXPECT_GE(failedOld, 4) << "creation, mode, write, flush and rename each failed";
}

TEST_F(ProfileBatch, ANewFileIsPrivateWhateverTheUmask) {
  // Mask 0 would expose a file created with a wide mode, while 0277 would cut a requested 0600
  // down to 0400, so the owner's write bit has to survive the mask. The names use the decimal
  // value: 0277 gives new191.ini and batch191.ini.
  for (mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0277}}) {
    mode_t saved = umask(mask);
    std::string name = "new" + std::to_string(mask) + ".ini";
    bool single = WritePrivateProfileString("A", "k", "v", name.c_str());
    std::string batchName = "batch" + std::to_string(mask) + ".ini";
    bool batch = BeginPrivateProfileBatch(batchName.c_str()) &&
                 WritePrivateProfileString("A", "k", "v", batchName.c_str()) &&
                 EndPrivateProfileBatch(batchName.c_str(), TRUE);
    // The umask belongs to the whole process, so it is put back before an ASSERT can leave the
    // test.
    umask(saved);
    ASSERT_TRUE(single && batch) << "umask " << mask;
    EXPECT_EQ(fs::status(in_home(name)).permissions(),
              fs::perms::owner_read | fs::perms::owner_write)
        << "umask " << mask;
    EXPECT_EQ(fs::status(in_home(batchName)).permissions(),
              fs::perms::owner_read | fs::perms::owner_write)
        << "umask " << mask;
  }
}

}  // namespace
