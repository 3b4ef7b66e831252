// The private /tmp that the runtime-directory tests run in keeps the folder of a checkout that
// lies below /tmp, so those tests run from such a tree too.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "probe/process_fixture.h"

namespace {

using process_test::TempDir;

// In a child (the namespace stays there): what the private /tmp shows, with `folder` (which lies
// below the real /tmp) as the current directory. 0 when the folder and its file are back and
// nothing else is but the test program's own folder, when the build tree lies below /tmp too.
int private_tmp_from(const std::string& folder) {
  if (chdir(folder.c_str()) != 0)
    return 10;
  std::error_code error;
  std::set<std::string> expected{process_test::folder_below_tmp(folder)};
  std::string program_folder = process_test::folder_below_tmp(
      std::filesystem::read_symlink("/proc/self/exe", error).parent_path());
  if (!program_folder.empty())
    expected.insert(program_folder);
  process_test::PrivateTmp tmp = process_test::take_private_tmp();
  if (!tmp.permitted)
    return 77;
  if (!tmp.taken)
    return 11;
  std::set<std::string> shown;
  for (auto& entry : std::filesystem::directory_iterator("/tmp", error))
    shown.insert(entry.path().string());
  if (shown != expected)
    return 12;
  return process_test::read_file(folder + "/marker") == "kept" ? 0 : 13;
}

TEST(PrivateTmpTest, AFolderBelowTmpIsPutBackOverTheFreshTmp) {
  TempDir real("/tmp");
  ASSERT_FALSE(real.path().empty());
  process_test::write_file(real / "marker", "kept", 0644);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0)
    _exit(private_tmp_from(real.path()));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77)
    GTEST_SKIP() << process_test::kNeedsMountNamespace;
  // 10: no way in; 11: no private /tmp; 12: the fresh /tmp holds more or less; 13: folder lost.
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
