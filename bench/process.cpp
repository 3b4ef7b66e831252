// Starting programs and reporting back, measured from outside.
//
//   BM_PosixSpawnTrue        posix_spawn of /bin/true until it has been collected: the raw cost of
//                            a process on this machine
//   BM_PosixSpawnToRunning   posix_spawn of a small program until it has written to a FIFO
//   BM_WinExecToRunning      WinExec of the same program until it has written to the FIFO
//   BM_ReportToReceived      nebbo-report started until its message is read from a MessagePort
//   BM_PostToReceived        one post_to_process to this process until it is read back
//
// The program started is this benchmark itself, run under the name "nebbo": it writes one byte to
// $BENCH_FIFO and ends.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/kernel.h"
#include "user/message_port.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A scratch directory with bin/nebbo (this program), a FIFO, and the runtime directory.
struct Scene {
  Scene() {
    std::string pattern = (fs::temp_directory_path() / "riveroduzu-bench-XXXXXX").string();
    root = mkdtemp(pattern.data());
    fs::create_directory(root / "bin");
    fs::create_symlink(fs::read_symlink("/proc/self/exe"), root / "bin/nebbo");
    fifo = (root / "fifo").string();
    mkfifo(fifo.c_str(), 0600);
    setenv("PATH", (root / "bin").c_str(), 1);
    setenv("BENCH_FIFO", fifo.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
    reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // Held open so the FIFO never reports a hang-up between children.
    keeper = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  }
  ~Scene() {
    close(reader);
    close(keeper);
    fs::remove_all(root);
  }

  bool wait_for_child_byte() const {
    pollfd wait{reader, POLLIN, 0};
    char byte;
    return poll(&wait, 1, 10'000) == 1 && read(reader, &byte, 1) == 1;
  }

  fs::path root;
  std::string fifo;
  int reader = -1;
  int keeper = -1;
};

Scene& scene() {
  static Scene instance;
  return instance;
}

pid_t spawn(const std::string& program, std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  pid_t child = -1;
  if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    return -1;
  }
  return child;
}

void BM_PosixSpawnTrue(benchmark::State& state) {
  for (auto _ : state) {
    pid_t child = spawn("/bin/true", {"true"});
    waitpid(child, nullptr, 0);
  }
}
BENCHMARK(BM_PosixSpawnTrue)->Unit(benchmark::kMicrosecond);

void BM_PosixSpawnToRunning(benchmark::State& state) {
  Scene& s = scene();
  std::string nebbo = (s.root / "bin/nebbo").string();
  for (auto _ : state) {
    pid_t child = spawn(nebbo, {"nebbo", "x"});
    if (!s.wait_for_child_byte()) {
      state.SkipWithError("the child did not write");
      break;
    }
    state.PauseTiming();
    waitpid(child, nullptr, 0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PosixSpawnToRunning)->Unit(benchmark::kMicrosecond);

void BM_WinExecToRunning(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    if (WinExec("nebbo x", SW_SHOW) != 33 || !s.wait_for_child_byte()) {
      state.SkipWithError("WinExec did not start the child");
      break;
    }
  }
}
BENCHMARK(BM_WinExecToRunning)->Unit(benchmark::kMicrosecond);

void BM_ReportToReceived(benchmark::State& state) {
  scene();
  auto port = platform::MessagePort::open();
  std::string report = (fs::read_symlink("/proc/self/exe").parent_path() / "nebbo-report").string();
  if (!port || !fs::exists(report)) {
    state.SkipWithError("no port, or nebbo-report not built");
    return;
  }
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    pid_t child = spawn(report, {"nebbo-report", "33"});
    pollfd wait{port->fd(), POLLIN, 0};
    if (child < 0 || poll(&wait, 1, 10'000) != 1 || port->receive().size() != 1) {
      state.SkipWithError("the report did not arrive");
      break;
    }
    auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    waitpid(child, nullptr, 0);
  }
}
BENCHMARK(BM_ReportToReceived)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PostToReceived(benchmark::State& state) {
  scene();
  auto port = platform::MessagePort::open();
  if (!port) {
    state.SkipWithError("no port");
    return;
  }
  for (auto _ : state) {
    platform::post_to_process(getpid(), {0xFFFF, 0xC000, 33, 0});
    benchmark::DoNotOptimize(port->receive());
  }
}
BENCHMARK(BM_PostToReceived)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (fs::path(argv[0]).filename() == "nebbo") {
    const char* fifo = std::getenv("BENCH_FIFO");
    int out = fifo != nullptr ? open(fifo, O_WRONLY | O_CLOEXEC) : -1;
    return out >= 0 && write(out, "x", 1) == 1 ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
