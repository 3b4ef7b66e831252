// Reads from the kept parse: a run of reads of an unchanged file parses it once, and every way
// another program can change the file is seen by the next read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "kernel/file_identity.h"
#include "kernel/profile_cache.h"
#include "kernel/profile_faults.h"
#include "kernel/profile_path.h"
#include "platform/extensions.h"
#include "platform/kernel.h"
#include "unit/profile_test_home.h"

namespace fs = std::filesystem;
using win16::profile::profile_cache;
using win16::profile::profile_name_lookups;

namespace {

// The tests read through the public profile calls and judge the cache behind them by two running
// counts, parses and name lookups. They compare differences around a run of reads, so whatever was
// counted before the run does not matter.
class ProfileReads : public ProfileTestHome {
 protected:
  void TearDown() override {
    // The fault switch is turned off before the base class clears up, because a test may end with
    // it on: the AReadThatFails case does, and so would a test stopped by an ASSERT. Left on, it
    // would make the next test's reads fail.
    win16::profile::fail_reads(false);
    ProfileTestHome::TearDown();
  }

  // Reads through the lower-case file name and returns the text up to its terminator. With 260
  // bytes of buffer, a value longer than 259 characters would come back cut.
  std::string read_string(const char* section, const char* key, const char* fallback = "") {
    char buffer[260];
    GetPrivateProfileString(section, key, fallback, buffer, sizeof buffer, "nebbo.ini");
    return buffer;
  }

  // Dates the file a few seconds back, as a file written before the program started is.
  void age_file() {
    // UTIME_OMIT leaves the access time alone; only the modification time moves, to five seconds
    // before now.
    timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 5, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, in_home("nebbo.ini").c_str(), times, 0), 0);
  }

  std::uint64_t parses() const { return profile_cache().parses(); }

  // The Windows directory made, and the clock past its times, as one that existed before the
  // program started: a change to it from now on shows in its stat.
  void settled_directory() {
    fs::create_directories(home());
    struct stat info {};
    ASSERT_EQ(stat(home().c_str(), &info), 0);
    // The stat is taken once and not refreshed: nothing touches the directory during the wait, so
    // its times stand still and only the clock has to move on.
    while (!win16::profile::times_settled(info)) {
      usleep(1000);
    }
  }
};

// The key 3DControls holds 0 while its default is 1, so a 0 proves the value came from the file.
// Cmd0 to Cmd19 are absent from their section and give the default "*". These 40 reads, hits and
// misses alike, may cost one parse between them.
TEST_F(ProfileReads, AnUnchangedFileIsParsedOnceForManyReads) {
  put_bytes(in_home("nebbo.ini"), "[Preferences]\n3DControls=0\nQuickLaunch=1\n[MRUCommands]\n");
  age_file();
  std::uint64_t before = parses();
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(GetPrivateProfileInt("Preferences", "3DControls", 1, "nebbo.ini"), 0u);
    EXPECT_EQ(read_string("MRUCommands", ("Cmd" + std::to_string(i)).c_str(), "*"), "*");
  }
  EXPECT_EQ(parses() - before, 1u);
}

// Here age_file is left out, so the file's times are as recent as the reads themselves. The count
// must still rise by one only.
TEST_F(ProfileReads, AFileWrittenJustNowIsCheckedButNotParsedAgain) {
  put_bytes(in_home("nebbo.ini"), "[A]\nk=1\n");
  std::uint64_t before = parses();
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(read_string("A", "k"), "1");
  }
  EXPECT_EQ(parses() - before, 1u);
}

// The start of a shell without a settings file: its reads, under both spellings of the name,
// look for the file once.
TEST_F(ProfileReads, AMissingFileIsLookedForOnceForManyReads) {
  // The directory has to exist and be settled before counting starts; otherwise its own recent
  // times could be a reason to look again.
  settled_directory();
  std::uint64_t lookups = profile_name_lookups();
  std::uint64_t before = parses();
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(GetPrivateProfileInt("Preferences", "3DControls", 1, "NEBBO.INI"), 1u);
    EXPECT_EQ(read_string("MRUCommands", ("Cmd" + std::to_string(i)).c_str(), "*"), "*");
    EXPECT_TRUE(IsPrivateProfileReadable("nebbo.ini"));
  }
  // Sixty calls, two spellings and three kinds of question share one lookup. The parse count stays
  // where it was, since there is no text to parse.
  EXPECT_EQ(profile_name_lookups() - lookups, 1u);
  EXPECT_EQ(parses(), before);
  EXPECT_FALSE(fs::exists(in_home("nebbo.ini"))) << "reads made a file";
}

// The file is made as "Nebbo.Ini" but asked for as "nebbo.ini", so on a case-sensitive file system
// it is found only by comparing directory entries without regard to case. That search may happen
// once in 20 reads.
TEST_F(ProfileReads, AFileFoundIsNotLookedForAgain) {
  settled_directory();
  put_bytes(in_home("Nebbo.Ini"), "[A]\nk=1\n");
  // Making the file changed the directory's times, so the wait is needed a second time.
  settled_directory();
  std::uint64_t lookups = profile_name_lookups();
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(read_string("A", "k"), "1");
  }
  EXPECT_EQ(profile_name_lookups() - lookups, 1u);
}

struct MadeCase {
  const char* name;
  // Makes a settings file where there was none, so that k in [A] reads "new".
  std::function<void(const fs::path& home)> make;
};
// googletest finds this overload by the argument's type and prints the case's name in failure
// messages instead of the object's bytes.
void PrintTo(const MadeCase& c, std::ostream* out) {
  *out << c.name;
}

class MadeAfterAMissingRead : public ProfileReads, public testing::WithParamInterface<MadeCase> {};

TEST_P(MadeAfterAMissingRead, IsSeenByTheNextRead) {
  settled_directory();
  ASSERT_EQ(read_string("A", "k", "none"), "none");
  // The second read can be answered from the remembered absence, so the change that follows has to
  // displace a remembered answer and not merely come before the first look.
  ASSERT_EQ(read_string("A", "k", "none"), "none");
  GetParam().make(home());
  EXPECT_EQ(read_string("A", "k", "none"), "new");
}

const MadeCase kMade[] = {
    {"ByAnotherProgram",
     [](const fs::path& h) { std::ofstream(h / "nebbo.ini") << "[A]\nk=new\n"; }},
    {"InCapitals", [](const fs::path& h) { std::ofstream(h / "NEBBO.INI") << "[A]\nk=new\n"; }},
    {"RenamedIntoPlace",
     [](const fs::path& h) {
       // The text is complete under another name before the rename, so the settings file appears
       // in one step with its contents already written and no write to it afterwards.
       std::ofstream(h / "draft") << "[A]\nk=new\n";
       fs::rename(h / "draft", h / "nebbo.ini");
     }},
    {"ByThisProcess",
     [](const fs::path&) { ASSERT_TRUE(WritePrivateProfileString("A", "k", "new", "nebbo.ini")); }},
    {"ByABatchOfThisProcess",
     [](const fs::path&) {
       ASSERT_TRUE(BeginPrivateProfileBatch("nebbo.ini"));
       ASSERT_TRUE(WritePrivateProfileString("A", "k", "new", "nebbo.ini"));
       ASSERT_TRUE(EndPrivateProfileBatch("nebbo.ini", TRUE));
     }},
};

// The case's name becomes the last part of the test's name, as in
// Files/MadeAfterAMissingRead.IsSeenByTheNextRead/InCapitals, so it must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Files, MadeAfterAMissingRead, testing::ValuesIn(kMade),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileReads, AFileRemovedAfterAReadIsMissingAtTheNext) {
  put_bytes(in_home("nebbo.ini"), "[A]\nk=old\n");
  settled_directory();
  ASSERT_EQ(read_string("A", "k"), "old");
  fs::remove(in_home("nebbo.ini"));
  EXPECT_EQ(read_string("A", "k", "gone"), "gone");
  // The earlier read found the file as "nebbo.ini". A spelling kept from then would miss this one,
  // so the name has to be looked for afresh after the removal.
  std::ofstream(in_home("NEBBO.INI")) << "[A]\nk=back\n";
  EXPECT_EQ(read_string("A", "k", "gone"), "back") << "made again under another case";
}

struct ChangeCase {
  const char* name;
  // Changes the file from "[A]\nk=old\n" to one where k reads "new".
  std::function<void(const fs::path& file)> change;
};
void PrintTo(const ChangeCase& c, std::ostream* out) {
  *out << c.name;
}

class ChangeBehindTheEngine : public ProfileReads,
                              public testing::WithParamInterface<ChangeCase> {};

// The change follows the first read with no wait between them, so old and new file may carry times
// from the same clock tick.
TEST_P(ChangeBehindTheEngine, IsSeenByTheNextRead) {
  put_bytes(in_home("nebbo.ini"), "[A]\nk=old\n");
  ASSERT_EQ(read_string("A", "k"), "old");
  GetParam().change(in_home("nebbo.ini"));
  EXPECT_EQ(read_string("A", "k"), "new");
}

// Opening with O_TRUNC and without O_CREAT keeps the same inode, so the file's identity does not
// give the change away. The texts with "old" and "new" are both 10 bytes long, so the size does
// not either.
void overwrite_in_place(const fs::path& file, const std::string& bytes) {
  int fd = open(file.c_str(), O_WRONLY | O_TRUNC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fd);
}

const ChangeCase kChanges[] = {
    {"SameSizeInTheSameTick", [](const fs::path& f) { overwrite_in_place(f, "[A]\nk=new\n"); }},
    {"SameSizeAndTimePutBack",
     [](const fs::path& f) {
       // The times are taken before the overwrite, which would replace them.
       struct stat old {};
       ASSERT_EQ(stat(f.c_str(), &old), 0);
       overwrite_in_place(f, "[A]\nk=new\n");
       // With size, inode and modification time all as before, the change time is what still
       // differs: the kernel sets it itself, and utimensat cannot put it back.
       timespec times[2] = {old.st_atim, old.st_mtim};
       ASSERT_EQ(utimensat(AT_FDCWD, f.c_str(), times, 0), 0);
     }},
    {"Grown", [](const fs::path& f) { overwrite_in_place(f, "[A]\nk=new\nj=more\n"); }},
    {"ReplacedByRename",
     [](const fs::path& f) {
       // The replacement is made in the same directory, so the rename stays within one file system
       // and swaps the file in one step, under a new inode.
       fs::path other = f.parent_path() / "other";
       std::ofstream(other) << "[A]\nk=new\n";
       fs::rename(other, f);
     }},
    {"RemovedAndMadeAgain",
     [](const fs::path& f) {
       // The new file may be given the inode number just freed, so an equal number does not prove
       // that it is the same file.
       fs::remove(f);
       std::ofstream(f) << "[A]\nk=new\n";
     }},
    {"WrittenByThisProcess",
     [](const fs::path&) { ASSERT_TRUE(WritePrivateProfileString("A", "k", "new", "nebbo.ini")); }},
};

INSTANTIATE_TEST_SUITE_P(Changes, ChangeBehindTheEngine, testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileReads, ARemovedFileReadsAsAbsent) {
  put_bytes(in_home("nebbo.ini"), "[A]\nk=old\n");
  ASSERT_EQ(read_string("A", "k"), "old");
  // Unlike the earlier removal test, the directory has not been left to settle, so its times are
  // still fresh when the file goes.
  fs::remove(in_home("nebbo.ini"));
  EXPECT_EQ(read_string("A", "k", "gone"), "gone");
}

// No file exists here, so each read gives its default. Trimming stops at the first character from
// the end that is not a space: the tab stays, along with the space before it.
TEST_F(ProfileReads, TheDefaultLosesTrailingSpacesOnly) {
  EXPECT_EQ(read_string("A", "k", "  padded \t  "), "  padded \t");
  EXPECT_EQ(read_string("A", "k", "   "), "");
  char buffer[4];
  // The buffer has room for three characters and the terminator. Untrimmed, the default would fill
  // it as "ab " and give 3; trimmed, it gives 2.
  EXPECT_EQ(GetPrivateProfileString("A", "k", "ab   ", buffer, sizeof buffer, "nebbo.ini"), 2);
}

// ---- whether the file could be read

class Readable;
struct ReadableCase {
  const char* name;
  std::function<void(Readable& test)> prepare;
  bool readable;
};
void PrintTo(const ReadableCase& c, std::ostream* out) {
  *out << c.name;
}

// The two public members open the fixture's protected helpers to the case lambdas, which stand
// outside the class.
class Readable : public ProfileReads, public testing::WithParamInterface<ReadableCase> {
 public:
  void put(const std::string& bytes) { put_bytes(in_home("nebbo.ini"), bytes); }
  fs::path file() const { return in_home("nebbo.ini"); }
};

TEST_P(Readable, SaysWhetherTheFileCouldBeRead) {
  GetParam().prepare(*this);
  // A missing file and a directory in its place both count as readable; in the cases below only a
  // read that fails gives FALSE. The capitals show that the answer does not hang on the spelling.
  EXPECT_EQ(IsPrivateProfileReadable("NEBBO.INI"), GetParam().readable ? TRUE : FALSE);
  if (!GetParam().readable) {
    EXPECT_EQ(read_string("A", "k", "default"), "default") << "a read gives the default";
  }
}

const ReadableCase kReadable[] = {
    {"NoFile", [](Readable&) {}, true},
    {"AFile", [](Readable& t) { t.put("[A]\nk=1\n"); }, true},
    {"ADirectoryInItsPlace", [](Readable& t) { fs::create_directories(t.file()); }, true},
    {"AReadThatFails",
     [](Readable& t) {
       t.put("[A]\nk=1\n");
       win16::profile::fail_reads(true);
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Files, Readable, testing::ValuesIn(kReadable),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileReads, AFileTheUserMayNotReadIsSaidToBeUnreadable) {
  put_bytes(in_home("nebbo.ini"), "[A]\nk=1\n");
  // mkdtemp makes the folder with mode 0700, so others need read and search permission before the
  // child, as another user, can get as far as the file. The file itself has mode 0200, which
  // denies reading to its owner too, so the test also holds when it is not run as root.
  fs::permissions(root(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(home(), fs::perms::all);
  fs::permissions(in_home("nebbo.ini"), fs::perms::owner_write);
  // The child reports through its exit status. Using 1 and 2 keeps both answers apart from 100,
  // given when the user could not be changed, and from -1.
  int readable = in_child([] { return IsPrivateProfileReadable("nebbo.ini") ? 1 : 2; },
                          /*dropRoot=*/true);
  EXPECT_EQ(readable, 2);
}

// Between the two reads only the fault switch changes. The file's stat stays the same, so a
// failure kept as an answer would have nothing to displace it.
TEST_F(ProfileReads, AReadThatFailedIsTriedAgain) {
  put_bytes(in_home("nebbo.ini"), "[A]\nk=1\n");
  win16::profile::fail_reads(true);
  EXPECT_EQ(read_string("A", "k", "d"), "d");
  win16::profile::fail_reads(false);
  EXPECT_TRUE(IsPrivateProfileReadable("nebbo.ini"));
  EXPECT_EQ(read_string("A", "k", "d"), "1");
}

}  // namespace
