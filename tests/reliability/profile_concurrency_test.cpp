// Several processes writing different keys of one settings file at the same time: no write is
// lost, and nothing else in the file changes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "kernel/profile_document.h"
#include "platform/kernel.h"
#include "unit/profile_test_home.h"

using win16::profile::ProfileDocument;

namespace {

// Forks six writers that wait at a gate pipe and then each write one key 25 times to the same file
// through WritePrivateProfileString. Even writers use one section and odd writers the other, so
// they compete both within a section and across the two. After all have exited, the parent parses
// the file and checks the last value of each writer's key, the two original entries and the
// surrounding comments.
constexpr int kWriters = 6;
constexpr int kWritesEach = 25;

std::string section_of(int writer) {
  return writer % 2 == 0 ? "MRUCommands" : "Dimensions";
}
std::string key_of(int writer) {
  return "Writer" + std::to_string(writer);
}
std::string value_of(int writer, int n) {
  return "writer " + std::to_string(writer) + " write " + std::to_string(n);
}

class ProfileConcurrency : public ProfileTestHome {};

TEST_F(ProfileConcurrency, EveryKeyHoldsItsLastValue) {
  const std::string before =
      "; shared\n[Dimensions]\nStartupSizeX=640\n\n[MRUCommands]\nCmd0=game.exe\n; end\n";
  put_bytes(in_home("NEBBO.INI"), before);

  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  std::vector<pid_t> writers;
  for (int w = 0; w < kWriters; ++w) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The gate opens by end of file, which comes only when no process holds the write end; a
      // child keeping its own copy would wait forever.
      close(gate[1]);
      char byte;
      (void)!read(gate[0], &byte, 1);  // returns when the parent opens the gate
      // Writers 0 and 3 spell the name in lower case, so the test also needs both spellings to
      // reach the one file.
      const char* file = w % 3 == 0 ? "nebbo.ini" : "NEBBO.INI";
      for (int n = 0; n < kWritesEach; ++n) {
        if (!WritePrivateProfileString(section_of(w).c_str(), key_of(w).c_str(),
                                       value_of(w, n).c_str(), file)) {
          _exit(1);
        }
      }
      _exit(0);
    }
    writers.push_back(pid);
  }
  close(gate[0]);
  close(gate[1]);  // every writer starts now
  for (pid_t pid : writers) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
  }

  std::optional<std::string> after = read_bytes(in_home("NEBBO.INI"));
  ASSERT_TRUE(after.has_value());
  ProfileDocument document(*after);
  for (int w = 0; w < kWriters; ++w) {
    std::optional<std::string_view> value = document.find(section_of(w), key_of(w));
    ASSERT_TRUE(value.has_value()) << key_of(w) << " was lost";
    // Writes count from 0, so writer 2 must end with "writer 2 write 24".
    EXPECT_EQ(std::string(*value), value_of(w, kWritesEach - 1));
  }
  // Two original keys plus six new ones make 8; a higher count would mean a repeated write added a
  // line instead of replacing its value.
  EXPECT_EQ(document.entries().size(), 2u + kWriters) << *after;
  EXPECT_EQ(std::string(*document.find("Dimensions", "StartupSizeX")), "640");
  EXPECT_EQ(std::string(*document.find("MRUCommands", "Cmd0")), "game.exe");
  EXPECT_EQ(after->substr(0, 9), "; shared\n");
  EXPECT_NE(after->find("Cmd0=game.exe\n"), std::string::npos);
  EXPECT_NE(after->find("; end\n"), std::string::npos);
}

}  // namespace
