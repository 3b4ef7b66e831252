// Processes registering the same names at the same moment agree on one number per name.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>

#include "kernel/atom_table.h"
#include "probe/process_fixture.h"

namespace {

using platform::AtomTable;

// Forks eight processes that add the same 41 names to one AtomTable file, in shuffled order and
// mixed letter case. They block on the start pipe until the parent closes it, and each sends its
// numbers back through a result pipe of its own. The parent then requires the same number for a
// name from every process, different numbers for different names, and one line per name in the
// file.
std::string in_case(const std::string& name, unsigned seed) {
  std::string result = name;
  std::minstd_rand random(seed);
  for (char& c : result) {
    // Only letters change, so "Message12" keeps its digits; the seed makes the pattern repeatable
    // from run to run.
    c = (random() & 1) ? static_cast<char>(std::toupper(c)) : static_cast<char>(std::tolower(c));
  }
  return result;
}

TEST(RegisteredMessageRaceTest, ProcessesRegisteringAtOnceGetOneNumberPerName) {
  process_test::TempDir dir;
  const std::string file = dir / "registered-messages";
  std::vector<std::string> names = {"NebboMessage"};
  for (int i = 0; i < 40; ++i) {
    names.push_back("Message" + std::to_string(i));
  }
  constexpr int kProcesses = 8;

  int start[2];
  ASSERT_EQ(pipe(start), 0);
  std::vector<std::pair<pid_t, int>> children;  // process, end of its result pipe
  for (int p = 0; p < kProcesses; ++p) {
    int result[2];
    ASSERT_EQ(pipe(result), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(start[1]);
      char go;
      (void)!read(start[0], &go, 1);  // returns when the parent closes its end: all start at once
      AtomTable table(file);
      std::vector<UINT> numbers(names.size());
      std::vector<std::size_t> order(names.size());
      std::iota(order.begin(), order.end(), 0);
      std::shuffle(order.begin(), order.end(), std::minstd_rand(p));
      for (std::size_t i : order) {
        // The first name as "NebboMessage" in half of them and "nebbomessage" in the others.
        std::string name =
            i == 0 ? (p % 2 ? "nebbomessage" : "NebboMessage") : in_case(names[i], p);
        // Stored under the name's place in names, not the order of adding, so that entry i means
        // the same name in every child's array.
        numbers[i] = table.add(name);
      }
      ssize_t size = static_cast<ssize_t>(numbers.size() * sizeof(UINT));
      _exit(write(result[1], numbers.data(), numbers.size() * sizeof(UINT)) == size ? 0 : 1);
    }
    close(result[1]);
    children.emplace_back(child, result[0]);
  }
  // Closing start[1] here drops its last copy, since each child closed its own, and so releases
  // all the waiting reads together.
  close(start[0]);
  close(start[1]);

  std::vector<std::vector<UINT>> results;
  for (auto [child, result] : children) {
    std::vector<UINT> numbers(names.size());
    ssize_t size = static_cast<ssize_t>(numbers.size() * sizeof(UINT));
    // One read is enough: 41 numbers of 4 bytes are 164 bytes, which a pipe takes in as a single
    // unbroken write.
    EXPECT_EQ(read(result, numbers.data(), numbers.size() * sizeof(UINT)), size);
    close(result);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    results.push_back(numbers);
  }

  std::set<UINT> distinct;
  for (std::size_t i = 0; i < names.size(); ++i) {
    for (const auto& numbers : results) {
      EXPECT_EQ(numbers[i], results[0][i]) << names[i];
    }
    // Registered message numbers start at 0xC000 in Windows.
    EXPECT_GE(results[0][i], 0xC000u);
    distinct.insert(results[0][i]);
  }
  EXPECT_EQ(distinct.size(), names.size());
  std::string table = process_test::read_file(file);
  // The eight processes make 328 add calls, yet the file must hold 41 lines: neither a race nor a
  // different letter case may add a second one for a name.
  EXPECT_EQ(static_cast<std::size_t>(std::count(table.begin(), table.end(), '\n')), names.size());
}

}  // namespace
