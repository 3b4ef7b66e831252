// WinExec as a started program sees it: what arrives in its argument list, where it is found, the
// state it starts in, and the results of starts that fail.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <set>

#include "platform/kernel.h"
#include "probe/process_fixture.h"

namespace {

using process_test::ScopedCurrentDirectory;
using process_test::ScopedEnv;
using process_test::TempDir;

// Splits each line at its first blank, so "stdin /dev/null" gives the key "stdin" and the value
// "/dev/null", and later blanks stay in the value. A line without a blank becomes a key with an
// empty value, and a repeated key keeps its last value.
std::map<std::string, std::string> parse_record(const std::string& text) {
  std::map<std::string, std::string> fields;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::size_t blank = line.find(' ');
    fields[line.substr(0, blank)] = blank == std::string::npos ? "" : line.substr(blank + 1);
  }
  return fields;
}

// The argument is compared in hex because it may hold line breaks, which would split the record's
// lines. For example, "a " becomes "6120".
std::string hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  // The loop variable must be unsigned: the bytes of "ü" are above 127, and as a negative char the
  // shift would index in front of the digits.
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::set<pid_t> children() {
  std::set<pid_t> pids;
  for (auto [pid, state] : process_test::child_states()) {
    pids.insert(pid);
  }
  return pids;
}

// Each test gets a directory holding bin/ (the only PATH entry) and the record the probe writes.
class WinExecTest : public ::testing::Test {
 protected:
  // By the time this body runs the members have been built in order, so the temporary directory
  // exists and `bin_` holds its path.
  WinExecTest() { std::filesystem::create_directory(bin_); }

  // A link lets a test put the probe under whatever name and directory it needs without copying
  // it. An entry already at `path` makes the call throw.
  void install_probe(const std::string& path) {
    std::filesystem::create_symlink(process_test::sibling_program("start_probe"), path);
  }

  // Starts `line`, which must start, and returns what the probe recorded.
  std::map<std::string, std::string> start(const std::string& line) {
    // An old record would satisfy the wait below at once and be taken for the new program's.
    std::filesystem::remove(record_);
    UINT result = WinExec(line.c_str(), SW_SHOW);
    EXPECT_EQ(result, 33u) << line;
    // WinExec returns without waiting for the program to finish its work, so the record may appear
    // later. After a failed start or a wait in vain the empty map makes each field read as "", and
    // the caller's comparisons fail in turn.
    if (result != 33 || !process_test::wait_for_file(record_)) {
      return {};
    }
    return parse_record(process_test::read_file(record_));
  }

  TempDir dir_;
  // The order of declaration matters: the two paths need `dir_`, and the two variables below need
  // the paths.
  std::string bin_ = dir_ / "bin";
  std::string record_ = dir_ / "record";
  ScopedEnv path_{"PATH", bin_};
  ScopedEnv record_variable_{"START_PROBE_RECORD", record_};
};

TEST_F(WinExecTest, TheTextAfterTheFirstBlankArrivesUntouchedAsTheOneArgument) {
  install_probe(bin_ + "/nebbo");
  ScopedCurrentDirectory inside(dir_.path());  // where a shell would have made its files
  struct Case {
    std::string line;
    // No value means that the program must get its own name alone, with argc 1.
    std::optional<std::string> argument;
  };
  // Whole words of five characters are added until the length reaches 255, then two are cut off.
  // The text is 253 characters long and ends in "wor", so the case does not also depend on how a
  // trailing blank is treated.
  const std::string long_text = [] {
    std::string text;
    while (text.size() < 253) {
      text += "word ";
    }
    text.resize(253);
    return text;
  }();
  const Case cases[] = {
      {"nebbo", std::nullopt},
      {"nebbo ", std::nullopt},
      {"nebbo  a ", " a "},
      {"nebbo game.exe", "game.exe"},
      {"nebbo a  b   c", "a  b   c"},
      {"nebbo \"two words\" 'and more'", "\"two words\" 'and more'"},
      {"nebbo a; touch made-by-shell", "a; touch made-by-shell"},
      {"nebbo $(touch made-by-shell)", "$(touch made-by-shell)"},
      {"nebbo `touch made-by-shell`", "`touch made-by-shell`"},
      {"nebbo a | touch made-by-shell & > made-by-shell",
       "a | touch made-by-shell & > made-by-shell"},
      {"nebbo $HOME ~ * ?.ini [ab]", "$HOME ~ * ?.ini [ab]"},
      {"nebbo back\\slash \\n %s %n", "back\\slash \\n %s %n"},
      {"nebbo tab\there\nnew line", "tab\there\nnew line"},
      {"nebbo " + long_text, long_text},
      {"nebbo Grüße, 日本語 🙂", "Grüße, 日本語 🙂"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto record = start(c.line);
    EXPECT_EQ(record["argc"], c.argument ? "2" : "1");
    // The count is taken before record["arg"] is used below, because operator[] on a map adds a
    // missing key.
    EXPECT_EQ(record.count("arg"), c.argument ? 1u : 0u);
    if (c.argument) {
      EXPECT_EQ(record["arg"], hex(*c.argument));
    }
  }
  // The lines above hold a `touch` behind a semicolon, a pipe, a redirection and both forms of
  // command substitution. Had a shell read one of them, the file would be in the current
  // directory.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "made-by-shell"));
}

TEST_F(WinExecTest, TheProgramIsNeverTakenFromTheCurrentDirectory) {
  std::filesystem::create_directory(dir_ / "rel");
  // The probe is placed where a relative search would find it, in the current directory and in
  // rel, while `bin_` stays empty. A wrong search would therefore start something and not merely
  // fail in another way.
  install_probe(dir_ / "nebbo");
  install_probe(dir_ / "rel/nebbo");
  ScopedCurrentDirectory inside(dir_.path());
  // With PATH unset the system's default path is searched, which holds no "nebbo" here.
  const bool nebbo_installed =
      std::filesystem::exists("/bin/nebbo") || std::filesystem::exists("/usr/bin/nebbo");
  // An empty PATH entry traditionally means the current directory, hence the cases "", ":" and the
  // colons at either end. The last two pairs have a good PATH but a program name that is itself a
  // relative path.
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {"", "nebbo"},
      {":", "nebbo"},
      {".", "nebbo"},
      {"rel", "nebbo"},
      {":.:rel:", "nebbo"},
      {bin_, "nebbo"},
      {std::nullopt, nebbo_installed ? "nebbo-not-installed" : "nebbo"},
      {bin_, "./nebbo"},
      {bin_, "rel/nebbo"},
  };
  for (const auto& [path, program] : cases) {
    SCOPED_TRACE("PATH=" + path.value_or("(unset)") + " program " + program);
    ScopedEnv search(std::string("PATH"), path);
    EXPECT_EQ(WinExec((program + " x").c_str(), SW_SHOW), 2u);
  }
  // The result 2 says that nothing was found, and the missing record agrees that no probe ran.
  EXPECT_FALSE(std::filesystem::exists(record_));
}

TEST_F(WinExecTest, AnAbsoluteNameIsUsedAsItStands) {
  install_probe(dir_ / "elsewhere");
  // The path and the words are joined into one command line, which is then split at its first
  // blank. The program lies outside the only PATH entry, so it can be reached by its full name
  // alone.
  auto record = start(dir_ / "elsewhere with words");
  EXPECT_EQ(record["arg"], hex("with words"));
}

TEST_F(WinExecTest, TheSearchGoesOnPastAnEntryThatCannotRunTheProgram) {
  std::string first = dir_ / "first";
  std::filesystem::create_directory(first);
  // Mode 0644 makes this first match unfit to run. With no better entry after it such a file gives
  // the result 5, as the next test shows; here the search must go on, past the relative entry too,
  // to the probe in `bin_`.
  process_test::write_file(first + "/nebbo", "#!/bin/sh\n", 0644);
  ScopedEnv search(std::string("PATH"), first + ":relative:" + bin_);
  install_probe(bin_ + "/nebbo");
  auto record = start("nebbo found");
  EXPECT_EQ(record["arg"], hex("found"));
}

// What a failed start wrote on standard error, without the program's name in front.
std::string said_during(const std::function<void()>& act) {
  ::testing::internal::CaptureStderr();
  act();
  std::string said = ::testing::internal::GetCapturedStderr();
  // Only the first ": " is cut at, so "unit_tests: cannot start X: reason" keeps its second colon
  // and becomes "cannot start X: reason".
  std::size_t colon = said.find(": ");
  return colon == std::string::npos ? said : said.substr(colon + 2);
}

TEST_F(WinExecTest, AFailedStartGivesItsReasonAndLeavesNoProcessOrDescriptor) {
  struct Case {
    const char* what;
    std::function<void(const std::string& file)> make;
    std::string line;
    UINT result;
    std::string said;  // the line on standard error; FILE stands for the file's path
  };
  const std::string writable_only = "it is not marked executable (chmod +x FILE makes it so)";
  const Case cases[] = {
      {"missing", [](const std::string&) {}, "nebbo x", 2,
       "cannot start nebbo: no directory of PATH holds it (searched " + bin_ + ")"},
      {"empty line", [](const std::string&) {}, "", 2,
       "cannot start a program: the command line names none"},
      {"empty name", [](const std::string&) {}, " nebbo", 2,
       "cannot start a program: the command line names none"},
      {"not executable",
       [](const std::string& f) { process_test::write_file(f, "#!/bin/sh\n", 0644); }, "nebbo x", 5,
       "cannot start FILE: " + writable_only},
      {"a directory", [](const std::string& f) { std::filesystem::create_directory(f); }, "nebbo x",
       11, "cannot start FILE: it is a directory"},
      {"not a program",
       [](const std::string& f) { process_test::write_file(f, "plain text\n", 0755); }, "nebbo x",
       11,
       "cannot start FILE: it is neither a program this system can run nor a script that starts "
       "with a \"#!\" line"},
      {"a missing interpreter",
       [](const std::string& f) {
         // The system reports a missing interpreter with the same error as a missing program, so
         // the reason can be told only by reading the "#!" line. The option -u belongs to that
         // line but not to the interpreter's name.
         process_test::write_file(f, "#!/nonexistent/python9 -u\nprint(1)\n", 0755);
       },
       "nebbo x", 2,
       "cannot start FILE: its interpreter /nonexistent/python9, named on its \"#!\" line, does "
       "not exist"},
      {"an interpreter that cannot run",
       [this](const std::string& f) {
         // The script itself is executable; it is the interpreter it names that lacks the
         // permission. Hence the result 5, as for a program that may not be run, but with a
         // different reason.
         process_test::write_file(bin_ + "/sh-copy", "#!/bin/sh\n", 0644);
         process_test::write_file(f, "#!" + bin_ + "/sh-copy\n", 0755);
       },
       "nebbo x", 5,
       "cannot start FILE: its interpreter " + bin_ +
           "/sh-copy, named on its \"#!\" line, cannot be run"},
      {"an empty #! line", [](const std::string& f) { process_test::write_file(f, "#!\n", 0755); },
       "nebbo x", 11, "cannot start FILE: its \"#!\" line names no interpreter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string file = bin_ + "/nebbo";
    // One case leaves a directory under this name, which a plain unlink would not remove.
    std::filesystem::remove_all(file);
    c.make(file);
    std::set<pid_t> before = children();
    // Counted before standard error is captured and again after the capture has ended, so the
    // descriptors used by the capture itself are in neither number.
    int descriptors = process_test::open_descriptor_count();
    std::string said = said_during([&] { EXPECT_EQ(WinExec(c.line.c_str(), SW_SHOW), c.result); });
    std::string expected = c.said;
    // Replaces each FILE, of which the "not executable" text has two. The search starts from the
    // beginning every time, so it ends only because the path put in does not contain FILE itself.
    for (std::size_t at; (at = expected.find("FILE")) != std::string::npos;) {
      expected.replace(at, 4, file);
    }
    EXPECT_EQ(said, expected + "\n");
    // Only process numbers that were not there before count as left behind. A child from earlier
    // that ends in the meantime does no harm.
    for (pid_t pid : children()) {
      EXPECT_TRUE(before.count(pid)) << "a process was left behind: " << pid;
    }
    EXPECT_EQ(process_test::open_descriptor_count(), descriptors);
  }
  // A null command line has a result of its own, 0, while an empty one gives 2 like a program that
  // is not found.
  EXPECT_EQ(WinExec(nullptr, SW_SHOW), 0u);
}

TEST_F(WinExecTest, AProgramThatNoDirectoryHoldsIsToldWithTheDirectoriesSearched) {
  const std::string other = dir_ / "other";
  std::filesystem::create_directory(other);
  // The message lists the absolute entries as searched and the relative ones as passed over. In
  // the second case the empty entry between the two colons is in neither list. With no absolute
  // entry at all, the third text quotes PATH as it is.
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {bin_ + ":" + other, "no directory of PATH holds it (searched " + bin_ + ":" + other + ")"},
      {".:" + bin_ + "::bin",
       "no directory of PATH holds it (searched " + bin_ +
           "); the relative entries \".\", \"bin\" are never searched, so a program is not "
           "taken from the current directory"},
      {".:bin", "PATH names no absolute directory to look in (PATH=\".:bin\")"},
  };
  for (const auto& [path, reason] : cases) {
    SCOPED_TRACE("PATH=" + path.value_or("(unset)"));
    ScopedEnv search(std::string("PATH"), path);
    EXPECT_EQ(said_during([] { WinExec("nebbo x", SW_SHOW); }),
              "cannot start nebbo: " + reason + "\n");
  }
  ScopedEnv unset(std::string("PATH"), std::nullopt);
  // Only the start is compared, since the default path differs between systems. The "(/" at the
  // end still requires that its first entry be absolute.
  EXPECT_THAT(said_during([] { WinExec("nebbo-not-installed x", SW_SHOW); }),
              ::testing::StartsWith("cannot start nebbo-not-installed: PATH is not set, and no "
                                    "directory of the system's default path (/"));
  EXPECT_EQ(said_during([] { WinExec("./nebbo x", SW_SHOW); }),
            "cannot start ./nebbo: a name with a \"/\" must be an absolute path, since programs "
            "are never taken from the current directory\n");
  EXPECT_EQ(said_during([] { WinExec("/nonexistent/nebbo x", SW_SHOW); }),
            "cannot start /nonexistent/nebbo: there is no such file\n");
}

// Restores what the test changed in this process's signal state.
class ScopedSignalState {
 public:
  ScopedSignalState() {
    // With no new set given, the call changes nothing and only stores the present mask, whatever
    // its first argument. The two sigaction calls below likewise only read.
    pthread_sigmask(SIG_SETMASK, nullptr, &mask_);
    sigaction(SIGUSR2, nullptr, &usr2_);
    sigaction(SIGPIPE, nullptr, &pipe_);
  }
  ~ScopedSignalState() {
    pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
    sigaction(SIGUSR2, &usr2_, nullptr);
    sigaction(SIGPIPE, &pipe_, nullptr);
  }

 private:
  sigset_t mask_;
  struct sigaction usr2_ {};
  struct sigaction pipe_ {};
};

TEST_F(WinExecTest, TheChildStartsInItsOwnSessionWithOnlyStandardDescriptorsAndDefaultSignals) {
  install_probe(bin_ + "/nebbo");
  // Descriptors a careless start would pass on: a pipe and two copies, none close-on-exec.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // A copy made by dup2 does not have close-on-exec set, so 9 and 40 would survive into the
  // program unless the start closes them. The gap before 40 shows that closing must not stop at
  // the first unused number.
  ASSERT_EQ(dup2(ends[0], 9), 9);
  ASSERT_EQ(dup2(ends[1], 40), 40);
  // Declared before the first change, so that the old state comes back even if an ASSERT leaves
  // the test early.
  ScopedSignalState restore;
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  sigaddset(&blocked, SIGTERM);
  // Blocked signals and ignored ones both survive fork and exec, unlike handlers, so without a
  // reset the program would begin with all four of these settings.
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &blocked, nullptr), 0);
  signal(SIGUSR2, SIG_IGN);
  signal(SIGPIPE, SIG_IGN);

  auto record = start("nebbo clean");

  // The parent's copies are closed only after the start, since they must be open during it to mean
  // anything.
  for (int fd : {ends[0], ends[1], 9, 40}) {
    close(fd);
  }
  EXPECT_EQ(record["fds"], "0,1,2");
  EXPECT_EQ(record["stdin"], "/dev/null");
  EXPECT_EQ(record["session_leader"], "1");
  EXPECT_EQ(record["blocked"], "0000000000000000");
  // glibc's posix_spawn leaves its two internal signals (32 and 33, below SIGRTMIN) ignored; no
  // program reaches them through the C library's signal numbers. Every other signal is default.
  EXPECT_EQ(std::stoull(record["ignored"], nullptr, 16) & ~0x180000000ull, 0u) << record["ignored"];
}

TEST_F(WinExecTest, ChildrenThatTheProgramStartsItselfAreLeftForItToCollect) {
  // Started programs that end one after another while a child of the test's own is waiting to be
  // collected: a reaper that took any ended child would take that one too.
  process_test::write_file(bin_ + "/nebbo", "#!/bin/sh\nexec /bin/sleep \"$1\"\n", 0755);
  // This child ends at once and stays uncollected until the waitpid below, so it is there to be
  // taken by mistake during the whole run of starts.
  pid_t own = fork();
  ASSERT_GE(own, 0);
  if (own == 0) {
    _exit(7);
  }
  // The sleeps differ so that the programs end one by one, and each end is a separate occasion on
  // which the wrong child could be collected.
  for (const char* line : {"nebbo 0.05", "nebbo 0.1", "nebbo 0.15", "nebbo 0.2"}) {
    ASSERT_EQ(WinExec(line, SW_SHOW), 33u);
  }
  // Collection happens some time after a program ends, so the state is polled for. It must reach
  // exactly one child, the test's own: the four programs are gone and it is still there.
  EXPECT_TRUE(process_test::eventually([&] {
    auto children = process_test::child_states();
    return children.size() == 1 && children.count(own) == 1;  // only ours is left
  }));
  int status = 0;
  // Had the child been collected elsewhere, waitpid would give -1 and the exit status 7 would be
  // lost.
  ASSERT_EQ(waitpid(own, &status, 0), own);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);

  // pclose waits for its own child in the same way, so library code that starts processes is
  // covered too. It would give -1 in place of the status 3 if that child had already been taken.
  FILE* shell = popen("exit 3", "r");
  ASSERT_NE(shell, nullptr);
  int closed = pclose(shell);
  EXPECT_TRUE(WIFEXITED(closed));
  EXPECT_EQ(WEXITSTATUS(closed), 3);

  EXPECT_TRUE(process_test::eventually([] { return process_test::child_states().empty(); }));
}

}  // namespace
