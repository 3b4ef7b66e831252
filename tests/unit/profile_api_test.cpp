// The three profile functions as a program sees them: files in the Windows directory, their
// names, what reads give back, and what writes leave on disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/kernel.h"
#include "unit/profile_test_home.h"

namespace fs = std::filesystem;

namespace {

// Calls the profile functions on real files in a directory of the test's own and compares results
// and bytes on disk. A typical test seeds a file with put_bytes, reads or writes through the API,
// then checks the contents with read_bytes and the directory with home_listing, which would reveal
// a leftover or a second spelling. read_string also checks that the returned count matches the
// text's length. Tests that drop root or limit file size do so in a child process, so the change
// does not outlast the call.
class ProfileApi : public ProfileTestHome {
 protected:
  std::string read_string(const char* section, const char* key, const char* fallback,
                          const char* file = "nebbo.ini") {
    char buffer[260];
    // 260 bytes leave room for 259 and the terminator.
    int copied = GetPrivateProfileString(section, key, fallback, buffer, sizeof buffer, file);
    EXPECT_EQ(copied, static_cast<int>(std::strlen(buffer)));
    return buffer;
  }

  std::vector<std::string> home_listing() const {
    std::vector<std::string> names;
    // Iterating a missing directory would throw. It gives an empty list instead, so a test that
    // cares whether the directory exists must check that separately.
    if (!fs::exists(home())) {
      return names;
    }
    for (const auto& entry : fs::directory_iterator(home())) {
      names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting makes the lists comparable.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(ProfileApi, WithoutAFileReadsGiveDefaultsAndTheDirectoryIsMade) {
  EXPECT_EQ(GetPrivateProfileInt("Preferences", "3DControls", 1, "nebbo.ini"), 1u);
  EXPECT_EQ(GetPrivateProfileInt("Dimensions", "StartupSizeX", 300, "nebbo.ini"), 300u);
  // The result is 16 bits wide, so a default of -1 comes back as 65535.
  EXPECT_EQ(GetPrivateProfileInt("A", "k", -1, "nebbo.ini"), 65535u);
  EXPECT_EQ(read_string("MRUCommands", "Cmd0", ""), "");
  EXPECT_EQ(read_string("MRUCommands", "Cmd0", "*"), "*");
  // A null default acts as an empty one.
  EXPECT_EQ(read_string("MRUCommands", "Cmd0", nullptr), "");
  EXPECT_TRUE(fs::is_directory(home()));
  EXPECT_TRUE(home_listing().empty()) << "a read must create no file";
}

TEST_F(ProfileApi, FirstWriteCreatesDirectoryAndFile) {
  // Two levels are missing, and the write has to create both.
  setenv("XDG_CONFIG_HOME", (home() / "deeper" / "still").c_str(), 1);
  ASSERT_TRUE(WritePrivateProfileString("Preferences", "QuickLaunch", "0", "nebbo.ini"));
  EXPECT_EQ(read_bytes(home() / "deeper" / "still" / "nebbo.ini"),
            "[Preferences]\nQuickLaunch=0\n");
}

TEST_F(ProfileApi, WithoutConfigHomeTheDirectoryIsDotConfig) {
  const char* oldHome = std::getenv("HOME");
  // Copied into a string because a later setenv may invalidate the pointer that getenv returned.
  std::string savedHome = oldHome != nullptr ? oldHome : "";
  setenv("HOME", (root() / "user").c_str(), 1);
  // Unset, empty and relative values are all passed over in favour of .config under HOME.
  for (const char* configHome : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
    if (configHome == nullptr) {
      unsetenv("XDG_CONFIG_HOME");
    } else {
      setenv("XDG_CONFIG_HOME", configHome, 1);
    }
    EXPECT_TRUE(WritePrivateProfileString("A", "k", "v", "t.ini"));
    EXPECT_EQ(read_bytes(root() / "user" / ".config" / "t.ini"), "[A]\nk=v\n");
  }
  setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(ProfileApi, FileNamesIgnoreCaseAndNewFilesAreLowerCase) {
  ASSERT_TRUE(WritePrivateProfileString("MRUCommands", "Cmd0", "game.exe", "NEBBO.INI"));
  ASSERT_TRUE(WritePrivateProfileString("Preferences", "3DControls", "0", "nebbo.ini"));
  ASSERT_TRUE(WritePrivateProfileString("Preferences", "QuickLaunch", "1", "Nebbo.Ini"));
  // The first write asked for NEBBO.INI but made a lower-case name, and the other two spellings
  // found that file.
  EXPECT_EQ(home_listing(), std::vector<std::string>{"nebbo.ini"});
  EXPECT_EQ(read_string("MRUCommands", "Cmd0", "", "nEBBO.ini"), "game.exe");
  EXPECT_EQ(GetPrivateProfileInt("Preferences", "3DControls", 1, "NEBBO.INI"), 0u);
}

TEST_F(ProfileApi, AnExistingFileIsUsedWhateverItsCase) {
  put_bytes(in_home("NEBBO.INI"), "[Preferences]\n3DControls=0\n");
  EXPECT_EQ(GetPrivateProfileInt("Preferences", "3DControls", 1, "nebbo.ini"), 0u);
  ASSERT_TRUE(WritePrivateProfileString("Preferences", "QuickLaunch", "0", "nebbo.ini"));
  // The upper-case file is extended; no lower-case one appears beside it.
  EXPECT_EQ(home_listing(), std::vector<std::string>{"NEBBO.INI"});
  EXPECT_EQ(read_bytes(in_home("NEBBO.INI")), "[Preferences]\n3DControls=0\nQuickLaunch=0\n");
}

TEST_F(ProfileApi, WhenSeveralSpellingsExistEveryNameReachesTheSameOne) {
  put_bytes(in_home("NEBBO.INI"), "[A]\nk=upper\n");
  put_bytes(in_home("Nebbo.ini"), "[A]\nk=mixed\n");
  // With no lower-case file present, the test leaves open which spelling wins and asks only that
  // both names agree.
  EXPECT_EQ(read_string("A", "k", "", "nebbo.ini"), read_string("A", "k", "", "NEBBO.INI"));
  // From here the lower-case file wins, even over Nebbo.ini when that exact name is asked for.
  put_bytes(in_home("nebbo.ini"), "[A]\nk=lower\n");
  EXPECT_EQ(read_string("A", "k", "", "NEBBO.INI"), "lower");
  EXPECT_EQ(read_string("A", "k", "", "Nebbo.ini"), "lower");
}

TEST_F(ProfileApi, ABareNameNeverMeansTheCurrentDirectory) {
  fs::path cwd = root() / "cwd";
  put_bytes(cwd / "nebbo.ini", "[A]\nk=from cwd\n");
  fs::path saved = fs::current_path();
  fs::current_path(cwd);
  // The outcomes are kept and compared after the old directory is restored, since the current
  // directory belongs to the whole process.
  std::string read = read_string("A", "k", "default");
  bool written = WritePrivateProfileString("A", "k", "written", "nebbo.ini");
  fs::current_path(saved);
  EXPECT_EQ(read, "default");
  EXPECT_TRUE(written);
  EXPECT_EQ(read_bytes(cwd / "nebbo.ini"), "[A]\nk=from cwd\n");
  EXPECT_EQ(read_bytes(in_home("nebbo.ini")), "[A]\nk=written\n");
}

TEST_F(ProfileApi, ANameWithADirectoryIsUsedAsItStands) {
  fs::path path = root() / "Other.INI";
  ASSERT_TRUE(WritePrivateProfileString("A", "k", "v", path.c_str()));
  EXPECT_EQ(read_bytes(path), "[A]\nk=v\n");
  // A name with a directory is neither lower-cased nor matched without regard to case, so
  // other.ini stays absent for the read below too.
  EXPECT_FALSE(fs::exists(root() / "other.ini"));
  EXPECT_EQ(read_string("A", "k", "", path.c_str()), "v");
  EXPECT_EQ(read_string("A", "k", "absent", (root() / "other.ini").c_str()), "absent");
  // Only the Windows directory is made on demand; a missing parent in a given path makes the write
  // fail.
  EXPECT_FALSE(WritePrivateProfileString("A", "k", "v", (root() / "missing" / "x.ini").c_str()));
  EXPECT_FALSE(fs::exists(root() / "missing"));
}

TEST_F(ProfileApi, ASymbolicLinkIsFollowedAndItsTargetReplaced) {
  fs::path target = root() / "real" / "settings.ini";
  put_bytes(target, "; mine\n[A]\nk=1\n");
  fs::create_directories(home());
  // A relative target is resolved from the link's own directory, so this one leads from home() up
  // to root()/real.
  fs::create_symlink("../real/settings.ini", in_home("nebbo.ini"));
  ASSERT_TRUE(WritePrivateProfileString("A", "k", "2", "nebbo.ini"));
  EXPECT_TRUE(fs::is_symlink(in_home("nebbo.ini")));
  EXPECT_EQ(read_bytes(target), "; mine\n[A]\nk=2\n");

  // This target does not exist yet, though its directory does. The write must create the target
  // and leave the link in place.
  fs::create_symlink(root() / "real" / "new.ini", in_home("dangling.ini"));
  ASSERT_TRUE(WritePrivateProfileString("A", "k", "3", "dangling.ini"));
  EXPECT_TRUE(fs::is_symlink(in_home("dangling.ini")));
  EXPECT_EQ(read_bytes(root() / "real" / "new.ini"), "[A]\nk=3\n");
}

TEST_F(ProfileApi, AWriteKeepsTheFileMode) {
  put_bytes(in_home("nebbo.ini"), "[A]\nk=1\n");
  // Mode 0640. A new file put in place of the old one would have a mode of its own, so the old
  // mode has to be carried over.
  fs::permissions(in_home("nebbo.ini"),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(WritePrivateProfileString("A", "k", "2", "nebbo.ini"));
  EXPECT_EQ(fs::status(in_home("nebbo.ini")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ProfileApi, StringReadsCutToTheBufferWithoutSplittingCharacters) {
  put_bytes(in_home("nebbo.ini"), "[A]\nk=na\xC3\xAFve\nempty=\n");
  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  // The value is 6 bytes: n, a, two for the accented letter, v, e. Size 4 leaves room for 3, which
  // would end in half a character, so 2 are copied; size 5 fits the whole letter and gives 4.
  EXPECT_EQ(GetPrivateProfileString("A", "k", "", buffer, 4, "nebbo.ini"), 2);
  EXPECT_STREQ(buffer, "na");
  EXPECT_EQ(GetPrivateProfileString("A", "k", "", buffer, 5, "nebbo.ini"), 4);
  EXPECT_STREQ(buffer, "na\xC3\xAF");
  // The default is cut by the same rule: room for 2 bytes would split the accented letter, so only
  // d remains. The literal is in two pieces because the f after \xA9 would otherwise be read as
  // another hex digit.
  EXPECT_EQ(GetPrivateProfileString("A", "missing",
                                    "d\xC3\xA9"
                                    "faut",
                                    buffer, 3, "nebbo.ini"),
            1);
  EXPECT_STREQ(buffer, "d");
  // One byte holds only the terminator.
  EXPECT_EQ(GetPrivateProfileString("A", "k", "", buffer, 1, "nebbo.ini"), 0);
  EXPECT_STREQ(buffer, "");
  // A key that is present but empty is not absent, so the default is not used.
  EXPECT_EQ(GetPrivateProfileString("A", "empty", "default", buffer, 8, "nebbo.ini"), 0);
  EXPECT_STREQ(buffer, "");

  // The filler makes any write into the buffer visible to the check below.
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(GetPrivateProfileString("A", "k", "", buffer, 0, "nebbo.ini"), 0);
  EXPECT_EQ(GetPrivateProfileString("A", "k", "", buffer, -5, "nebbo.ini"), 0);
  EXPECT_EQ(buffer[0], '#') << "a buffer of no size is not touched";
  EXPECT_EQ(GetPrivateProfileString("A", "k", "", nullptr, 260, "nebbo.ini"), 0);
}

TEST_F(ProfileApi, ALongValueIsSeenUpTo259Bytes) {
  std::string value(400, 'v');
  ASSERT_TRUE(WritePrivateProfileString("MRUCommands", "Cmd0", value.c_str(), "nebbo.ini"));
  // The write accepts 400 bytes; the limit comes from the 260-byte buffer in read_string.
  EXPECT_EQ(read_string("MRUCommands", "Cmd0", ""), value.substr(0, 259));
}

TEST_F(ProfileApi, IntegerReadsOfFlagsAndNumbers) {
  put_bytes(in_home("nebbo.ini"),
            "[Preferences]\n3DControls=2\nQuickLaunch=yes\n[Dimensions]\nStartupSizeX= 640 \n"
            "StartupSizeY=\"480\"\nEmpty=\n");
  EXPECT_EQ(GetPrivateProfileInt("Preferences", "3DControls", 1, "nebbo.ini"), 2u);
  // Text that is not a number reads as 0, not as the default, which is for absent keys. Empty
  // below is the same: 0, not 7.
  EXPECT_EQ(GetPrivateProfileInt("Preferences", "QuickLaunch", 1, "nebbo.ini"), 0u);
  // Blanks around a number are ignored, and so are the quotes around 480 below.
  EXPECT_EQ(GetPrivateProfileInt("Dimensions", "StartupSizeX", 300, "nebbo.ini"), 640u);
  EXPECT_EQ(GetPrivateProfileInt("Dimensions", "StartupSizeY", 200, "nebbo.ini"), 480u);
  EXPECT_EQ(GetPrivateProfileInt("Dimensions", "Empty", 7, "nebbo.ini"), 0u);
  // The default is cut to 16 bits: 70000 - 65536 = 4464.
  EXPECT_EQ(GetPrivateProfileInt("Dimensions", "Absent", 70000, "nebbo.ini"), 4464u);
}

TEST_F(ProfileApi, NullArgumentsAreRefusedOrReadAsAbsent) {
  EXPECT_FALSE(WritePrivateProfileString(nullptr, "k", "v", "nebbo.ini"));
  // In the Windows API a null key or value asks for a deletion; here both are refused.
  EXPECT_FALSE(WritePrivateProfileString("A", nullptr, "v", "nebbo.ini"));
  EXPECT_FALSE(WritePrivateProfileString("A", "k", nullptr, "nebbo.ini"));
  EXPECT_FALSE(WritePrivateProfileString("A", "k", "v", nullptr));
  EXPECT_FALSE(WritePrivateProfileString("A", "k", "v", ""));
  // Reads take a null section, key or file name as something absent and give the default.
  EXPECT_EQ(GetPrivateProfileInt(nullptr, "k", 5, "nebbo.ini"), 5u);
  EXPECT_EQ(GetPrivateProfileInt("A", nullptr, 5, "nebbo.ini"), 5u);
  EXPECT_EQ(GetPrivateProfileInt("A", "k", 5, nullptr), 5u);
  EXPECT_EQ(read_string(nullptr, "k", "d"), "d");
  EXPECT_EQ(read_string("A", "k", "d", nullptr), "d");
  EXPECT_TRUE(home_listing().empty());
}

TEST_F(ProfileApi, ARefusedWriteCreatesNothingAndChangesNothing) {
  // A line break would end the entry early and leave the rest of the value as a line of its own.
  for (const char* value : {"line\nbreak", "carriage\rreturn"}) {
    EXPECT_FALSE(WritePrivateProfileString("A", "k", value, "nebbo.ini"));
  }
  // A closing bracket would end the section header early, and an equals sign would end the key
  // early.
  EXPECT_FALSE(WritePrivateProfileString("A]", "k", "v", "nebbo.ini"));
  EXPECT_FALSE(WritePrivateProfileString("A", "k=", "v", "nebbo.ini"));
  // The checks come before any file is made.
  EXPECT_TRUE(home_listing().empty());
  put_bytes(in_home("nebbo.ini"), "[A]\nk=1");
  // A key that starts with a semicolon would read back as a comment. The seeded file has no final
  // newline, so even an added newline would show.
  EXPECT_FALSE(WritePrivateProfileString("A", ";k", "v", "nebbo.ini"));
  EXPECT_EQ(read_bytes(in_home("nebbo.ini")), "[A]\nk=1");
}

TEST_F(ProfileApi, EveryWrittenValueReadsBackExactly) {
  // Plain storage would lose some of these, because reads strip outer blanks and quotes; the
  // writer has to protect them. The same key is used throughout, so each write also has to replace
  // the previous form completely.
  const char* values[] = {"plain",      " leading",    "trailing ", "\tboth\t",
                          "\"quoted\"", "'single'",    "\"",        "'",
                          "\"half",     "a=b",         ";semi",     "[bracket]",
                          "",           "caf\xC3\xA9", "  \"  ",    "tab\tinside"};
  for (const char* value : values) {
    ASSERT_TRUE(WritePrivateProfileString("MRUCommands", "Cmd3", value, "nebbo.ini")) << value;
    // The default * tells a stored empty value from a missing key.
    EXPECT_EQ(read_string("MRUCommands", "Cmd3", "*"), value);
  }
}

TEST_F(ProfileApi, WritingTheValueAlreadyThereLeavesTheFileAlone) {
  put_bytes(in_home("nebbo.ini"), "[MRUCommands]\nCmd0=game.exe\n");
  struct stat before {};
  ASSERT_EQ(stat(in_home("nebbo.ini").c_str(), &before), 0);
  // Section and key match without regard to case, and the spelling already in the file stays.
  ASSERT_TRUE(WritePrivateProfileString("mrucommands", "CMD0", "game.exe", "nebbo.ini"));
  struct stat after {};
  ASSERT_EQ(stat(in_home("nebbo.ini").c_str(), &after), 0);
  // A replacement would be a new file with another inode number, so an equal one shows that no
  // file was swapped in.
  EXPECT_EQ(after.st_ino, before.st_ino) << "the file was rewritten";
  EXPECT_EQ(read_bytes(in_home("nebbo.ini")), "[MRUCommands]\nCmd0=game.exe\n");
}

TEST_F(ProfileApi, CrlfFilesStayCrlf) {
  put_bytes(in_home("nebbo.ini"), "[Preferences]\r\n3DControls=1\r\n");
  // The three writes change a line, add a key to a section and add a section; each has to use the
  // file's own line ending.
  ASSERT_TRUE(WritePrivateProfileString("Preferences", "3DControls", "0", "nebbo.ini"));
  ASSERT_TRUE(WritePrivateProfileString("Preferences", "QuickLaunch", "1", "nebbo.ini"));
  ASSERT_TRUE(WritePrivateProfileString("MRUCommands", "Cmd0", "x", "nebbo.ini"));
  EXPECT_EQ(read_bytes(in_home("nebbo.ini")),
            "[Preferences]\r\n3DControls=0\r\nQuickLaunch=1\r\n[MRUCommands]\r\nCmd0=x\r\n");
}

TEST_F(ProfileApi, AFileReplacedByADirectoryFailsCleanly) {
  fs::create_directories(in_home("nebbo.ini"));
  EXPECT_FALSE(WritePrivateProfileString("A", "k", "v", "nebbo.ini"));
  EXPECT_EQ(read_string("A", "k", "default"), "default");
  EXPECT_TRUE(fs::is_directory(in_home("nebbo.ini")));
  // No temporary file may remain inside the directory, nor beside it, as the listing below checks.
  EXPECT_TRUE(fs::is_empty(in_home("nebbo.ini")));
  EXPECT_EQ(home_listing(), std::vector<std::string>{"nebbo.ini"});
}

TEST_F(ProfileApi, ASpecialFileInItsPlaceIsNeitherWaitedOnNorReplaced) {
  fs::create_directories(home());
  // Opening a FIFO to read normally blocks until a writer comes, so a plain open would hang the
  // next line.
  ASSERT_EQ(mkfifo(in_home("nebbo.ini").c_str(), 0600), 0);
  EXPECT_EQ(read_string("A", "k", "default"), "default");
  EXPECT_FALSE(WritePrivateProfileString("A", "k", "v", "nebbo.ini"));
  EXPECT_TRUE(fs::is_fifo(in_home("nebbo.ini")));
  EXPECT_EQ(home_listing(), std::vector<std::string>{"nebbo.ini"});
}

TEST_F(ProfileApi, AnUnwritableDirectoryFailsAndKeepsTheFile) {
  const std::string before = "[A]\nk=old\n";
  put_bytes(in_home("nebbo.ini"), before);
  // Others need to read and enter root() because the child runs without root rights.
  fs::permissions(root(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  // The file itself is open to everyone, so the failure can come only from its directory.
  fs::permissions(in_home("nebbo.ini"), fs::perms::all);
  fs::permissions(home(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  // Root ignores permission bits, so the call is made in a child that has given up root.
  int result = in_child([] { return WritePrivateProfileString("A", "k", "new", "nebbo.ini"); },
                        /*dropRoot=*/true);
  int readable = in_child(
      [] { return static_cast<int>(GetPrivateProfileInt("A", "missing", 42, "nebbo.ini")); },
      /*dropRoot=*/true);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(readable, 42);
  EXPECT_EQ(read_bytes(in_home("nebbo.ini")), before);
  EXPECT_EQ(home_listing(), std::vector<std::string>{"nebbo.ini"});
}

TEST_F(ProfileApi, AnUnwritableFileFailsAndStaysAsItWas) {
  const std::string before = "[A]\nk=old\n";
  put_bytes(in_home("nebbo.ini"), before);
  fs::permissions(root(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(home(), fs::perms::all);
  // The reverse of the test above: the directory is writable, so a new file could be renamed over
  // this one, yet a read-only file must still make the write fail.
  fs::permissions(in_home("nebbo.ini"),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  int result = in_child([] { return WritePrivateProfileString("A", "k", "new", "nebbo.ini"); },
                        /*dropRoot=*/true);
  int read = in_child(
      [] {
        char buffer[16];
        GetPrivateProfileString("A", "k", "", buffer, sizeof buffer, "nebbo.ini");
        // The child hands back only an integer, so the string comparison is turned into 7 for a
        // match and 8 for a mismatch.
        return std::strcmp(buffer, "old") == 0 ? 7 : 8;
      },
      /*dropRoot=*/true);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(read, 7);
  EXPECT_EQ(read_bytes(in_home("nebbo.ini")), before);
  EXPECT_EQ(home_listing(), std::vector<std::string>{"nebbo.ini"});
}

TEST_F(ProfileApi, AFullDiskFailsAndKeepsTheOldFile) {
  std::string before = "[A]\nk=old\n";
  // Each line has at least 33 bytes, so the file exceeds 66,000, well over the 16384-byte limit
  // set below.
  for (int i = 0; i < 2000; ++i) {
    before += "key" + std::to_string(i) + "=some value to fill the file\n";
  }
  put_bytes(in_home("nebbo.ini"), before);
  int result = in_child(
      [] {
        // Passing the limit raises SIGXFSZ, which kills the process by default. Ignored, it leaves
        // a failed write, much as on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16384, 16384};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
          // Neither result of the write is 99, so a failed setup cannot look like the expected 0.
          return 99;
        }
        return WritePrivateProfileString("A", "k", "new", "nebbo.ini");
      },
      /*dropRoot=*/false);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(read_bytes(in_home("nebbo.ini")), before);
  EXPECT_EQ(home_listing(), std::vector<std::string>{"nebbo.ini"});

  int created = in_child(
      [] {
        signal(SIGXFSZ, SIG_IGN);
        // With a limit of 0 a file can be created but not one byte written, which is how an empty
        // file could be left behind.
        rlimit limit{0, 0};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
          return 99;
        }
        return WritePrivateProfileString("A", "k", "new", "fresh.ini");
      },
      /*dropRoot=*/false);
  EXPECT_EQ(created, 0);
  EXPECT_EQ(home_listing(), std::vector<std::string>{"nebbo.ini"}) << "no empty file left behind";
}

TEST_F(ProfileApi, AHugeFileIsReadAndWrittenWithoutLosingAByte) {
  std::string before = "[Big]\n";
  std::string line = "filler=" + std::string(90, 'f') + "\n";
  while (before.size() < 30'000'000) {
    before += line;
  }
  before += "[Tail]\nlast=here\n";
  put_bytes(in_home("nebbo.ini"), before);
  // The key lies beyond 30 million bytes, so a read that stopped at a size limit would miss it.
  EXPECT_EQ(read_string("Tail", "last", ""), "here");
  ASSERT_TRUE(WritePrivateProfileString("Big", "added", "1", "nebbo.ini"));
  std::optional<std::string> after = read_bytes(in_home("nebbo.ini"));
  ASSERT_TRUE(after.has_value());
  std::size_t tail = before.find("[Tail]");
  // The new line added=1 and its newline make 8 bytes.
  ASSERT_EQ(after->size(), before.size() + 8);
  // The key belongs at the end of [Big], directly before [Tail]. The text on both sides is
  // compared in place, and as a plain truth value, so a failure does not print 30 million bytes.
  EXPECT_TRUE(after->compare(0, tail, before, 0, tail) == 0);
  EXPECT_EQ(after->substr(tail, 8), "added=1\n");
  EXPECT_TRUE(after->compare(tail + 8, std::string::npos, before, tail) == 0);
}

}  // namespace
