// nebbo-report and the documented protocol, seen by processes that wait for the report.
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

#include "kernel/atom_table.h"
#include "probe/process_fixture.h"
#include "user/message_port.h"

// Handed to posix_spawnp in run, so that the programs started see the XDG_RUNTIME_DIR in force at
// that moment and look for ports in the same place as the test.
extern char** environ;

namespace {

using platform::RemoteMessage;
using process_test::ScopedEnv;
using process_test::TempDir;

// Runs a program to its end; its exit status, or -1 when it could not be run.
int run(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) {
    // The pointers lead into the caller's strings, which outlive the spawn. The cast is there only
    // because the interface asks for char* without const.
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  pid_t child = 0;
  // A name without a slash, such as python3, is looked up in PATH; one with a slash is used as it
  // stands.
  if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    return -1;
  }
  int status = 0;
  // A program killed by a signal also gives -1, so a crash is never taken for one of the exit
  // statuses the tests expect.
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    return -1;
  }
  return WEXITSTATUS(status);
}

// Another process that opens its message port and hands back the first messages it receives.
class ReceivingProcess {
 public:
  ReceivingProcess() {
    int ready[2];
    int result[2];
    // If a pipe cannot be made, pid_ stays -1 and wait_until_listening returns false, which is how
    // the test learns of it.
    if (pipe2(ready, O_CLOEXEC) != 0 || pipe2(result, O_CLOEXEC) != 0) {
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(result[0]);
      // Does not return, so the child never runs on into the test's own code.
      serve(ready[1], result[1]);
    }
    // The parent must give up the write ends. While it held one, the pipe would not reach its end
    // when the child exits, and the reads in wait_until_listening and received could block for
    // good.
    close(ready[1]);
    close(result[1]);
    ready_.reset(ready[0]);
    result_.reset(result[0]);
  }
  ~ReceivingProcess() {
    // The check matters beyond saving a call: kill with -1 would signal every process this user
    // may signal.
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  ReceivingProcess(const ReceivingProcess&) = delete;
  ReceivingProcess& operator=(const ReceivingProcess&) = delete;

  // Blocks until the child has opened its port, or until the pipe ends because the child could
  // not. A sender started before this returns true might find nobody there.
  bool wait_until_listening() {
    char answer = 0;
    return pid_ > 0 && read(ready_.get(), &answer, 1) == 1 && answer == 'R';
  }

  // Reads until the child exits, which takes up to thirty seconds if nothing is sent to it. Call
  // it once per object, as it also reaps the child.
  std::vector<RemoteMessage> received() {
    std::vector<RemoteMessage> messages;
    RemoteMessage message{};
    // The messages cross the pipe as raw structures; that works because the child is a fork of
    // this same program and shares its layout. The end of the pipe gives 0 and stops the loop.
    while (read(result_.get(), &message, sizeof message) == static_cast<ssize_t>(sizeof message)) {
      messages.push_back(message);
    }
    waitpid(pid_, nullptr, 0);
    // The id may be reused once the child is reaped, so the destructor must no longer signal it.
    pid_ = -1;
    return messages;
  }

 private:
  [[noreturn]] static void serve(int ready, int result) {
    auto port = platform::MessagePort::open();
    if (!port || write(ready, "R", 1) != 1) {
      _exit(1);
    }
    pollfd wait{port->fd(), POLLIN, 0};
    // One wait and one receive: whatever arrives after that batch is not reported. On a timeout
    // the child exits without writing, and the parent gets an empty list.
    if (poll(&wait, 1, 30'000) == 1) {
      for (const RemoteMessage& message : port->receive()) {
        if (write(result, &message, sizeof message) != static_cast<ssize_t>(sizeof message)) {
          _exit(1);
        }
      }
    }
    // _exit would skip the port's destructor and leave the socket file behind.
    port.reset();
    _exit(0);
  }

  pid_t pid_ = -1;
  platform::UniqueFd ready_;
  platform::UniqueFd result_;
};

class NebboReportTest : public ::testing::Test {
 protected:
  // Looks the name up in the table file shared between processes, at the place the current
  // environment points to. A sender using the same file gets the same number, so the tests compare
  // against this and not a constant.
  UINT nebbo_message() {
    return platform::AtomTable(platform::shared_atom_table_file()).add("nebbomessage");
  }

  TempDir runtime_;
  ScopedEnv xdg_{"XDG_RUNTIME_DIR", runtime_.path()};
  std::string report_ = process_test::sibling_program("nebbo-report");
};

TEST_F(NebboReportTest, TheStatusReachesEveryWaitingProcess) {
  ReceivingProcess first;
  ReceivingProcess second;
  ASSERT_TRUE(first.wait_until_listening());
  ASSERT_TRUE(second.wait_until_listening());

  // 65535 is the highest status accepted; 65536 is refused in ABadCommandLineIsRefusedWithTwo.
  EXPECT_EQ(run({report_, "65535"}), 0);

  for (ReceivingProcess* receiver : {&first, &second}) {
    std::vector<RemoteMessage> messages = receiver->received();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].window, platform::kEveryTopLevelWindow);
    EXPECT_EQ(messages[0].message, nebbo_message());
    EXPECT_EQ(messages[0].wParam, 65535);
    EXPECT_EQ(messages[0].lParam, 0);
  }
}

TEST_F(NebboReportTest, ReachingNoWindowExitsWithOne) {
  // The argument is valid, so the 1 can only stand for having reached nobody; a bad argument gives
  // 2.
  EXPECT_EQ(run({report_, "33"}), 1);
}

TEST_F(NebboReportTest, ABadCommandLineIsRefusedWithTwo) {
  // With a receiver ready, a bad argument that was sent after all would exit with 0 and be caught.
  ReceivingProcess listener;
  ASSERT_TRUE(listener.wait_until_listening());
  const std::vector<std::string> cases[] = {
      {report_},
      {report_, ""},
      {report_, "abc"},
      {report_, "65536"},
      {report_, "-1"},
      {report_, "+5"},
      {report_, " 5"},
      {report_, "5 "},
      {report_, "0x10"},
      {report_, "3.0"},
      {report_, "99999999999999999999"},
      {report_, "1", "2"},
  };
  for (const auto& arguments : cases) {
    EXPECT_EQ(run(arguments), 2) << (arguments.size() > 1 ? "'" + arguments[1] + "'" : "none");
  }
  EXPECT_EQ(run({report_, "0"}), 0);
  // The child reports only the first batch it gets, so a message from one of the refused calls
  // would have shown up here ahead of the good one.
  std::vector<RemoteMessage> messages = listener.received();
  ASSERT_EQ(messages.size(), 1u);  // only the good one was sent
  EXPECT_EQ(messages[0].wParam, 0);
}

// The Python example of README.md, written out where it can be run; empty without python3.
std::string readme_python_example(const std::string& file) {
  if (run({"python3", "-c", "pass"}) != 0) {
    return {};
  }
  std::string document = process_test::read_file(
      (std::filesystem::path(__FILE__).parent_path() / "../../README.md").string());
  std::size_t start = document.find("```python\n");
  if (start == std::string::npos) {
    return {};
  }
  // Skips the fence line itself: three backticks, six letters and the newline make 10. The text
  // then runs up to the next fence.
  start += 10;
  process_test::write_file(file, document.substr(start, document.find("```", start) - start), 0600);
  return file;
}

// The Python example in README.md works as printed, without our code.
TEST_F(NebboReportTest, TheDocumentedPythonExampleReportsToo) {
  std::string file = readme_python_example(runtime_ / "report.py");
  if (file.empty()) {
    GTEST_SKIP() << "python3 is not installed";
  }
  EXPECT_EQ(run({"python3", file, "8"}), 1);  // nobody listening yet
  ReceivingProcess listener;
  ASSERT_TRUE(listener.wait_until_listening());
  EXPECT_EQ(run({"python3", file, "8"}), 0);
  std::vector<RemoteMessage> messages = listener.received();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].message, nebbo_message());
  EXPECT_EQ(messages[0].wParam, 8);
}

// When the first place cannot be used, nebbo-report and the documented example pass it over as
// the receiver did, and meet it in the next one.
TEST_F(NebboReportTest, EverySenderFollowsTheReceiverToTheNextPlace) {
  process_test::PrivateTmp tmp = process_test::take_private_tmp();
  // Not being allowed a private /tmp skips the test; being allowed one and still not getting it is
  // a failure.
  if (!tmp.permitted) {
    GTEST_SKIP() << tmp.failure;
  }
  ASSERT_TRUE(tmp.taken) << "no /tmp of its own: " << tmp.failure;
  TempDir fresh;  // in the private /tmp, which hides the fixture's directory
  std::string example = readme_python_example(fresh / "report.py");
  // Pads the path to exactly 100 characters, the slash included. "/win16/", a process id and
  // ".sock" add at least 13 more, which passes the 108 bytes Linux has for a socket path, though
  // the directory itself can be made.
  const std::string hundred = fresh / std::string(100 - fresh.path().size() - 1, 'r');
  ASSERT_EQ(mkdir(hundred.c_str(), 0700), 0);
  struct Case {
    const char* what;
    std::string runtime;
  } cases[] = {{"open to others", fresh.path()}, {"too long", hundred}};
  ASSERT_EQ(mkdir((fresh / "win16").c_str(), 0755), 0);
  // mkdir's mode is reduced by the umask: under 077 the directory would come out as 0700 and be
  // private after all. chmod sets 0755 regardless.
  ASSERT_EQ(chmod((fresh / "win16").c_str(), 0755), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtime);
    for (const std::vector<std::string>& sender :
         {std::vector<std::string>{report_, "33"},
          std::vector<std::string>{"python3", example, "33"}}) {
      if (sender[0] == "python3" && example.empty()) {
        continue;
      }
      ::testing::internal::CaptureStderr();
      // Created after the capture starts, so the forked child inherits the redirected stderr and
      // its complaint about the first place is caught too.
      ReceivingProcess listener;
      ASSERT_TRUE(listener.wait_until_listening());
      EXPECT_EQ(run(sender), 0) << sender[0];
      // Waits for the child to exit, so all it had to say is written before the captured text is
      // fetched.
      std::vector<RemoteMessage> messages = listener.received();
      std::string said = ::testing::internal::GetCapturedStderr();
      ASSERT_EQ(messages.size(), 1u) << sender[0];
      EXPECT_EQ(messages[0].message, nebbo_message());
      EXPECT_NE(said.find("cannot use " + c.runtime + "/win16: "), std::string::npos) << said;
    }
    // Asked in the test's own process under the same runtime directory: the atom table moves to
    // the second place along with the sockets, or the message numbers would not agree.
    EXPECT_EQ(platform::shared_atom_table_file(),
              "/tmp/win16-" + std::to_string(getuid()) + "/registered-messages");
  }
}

}  // namespace
